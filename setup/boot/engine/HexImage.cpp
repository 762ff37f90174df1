#include "setup/boot/engine/HexImage.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "platform/win/numbers.h"
#include "platform/win/paths.h"

namespace boot {

namespace {

constexpr uint32_t kPageShift = 16;

bool IsMemoryHandle(int fileIndex) {
    return fileIndex >= kFirstMemoryFile && fileIndex < kFirstMemoryFile + kMemoryFileCount;
}

bool IsNameChar(unsigned char c) { return c > 0x20 && c < 0x7F; }

bool IsScanfBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The data of one index: the bytes and the read position; null when unknown.
struct FileView {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    size_t* position = nullptr;
    bool memory = false;
};

FileView View(ImageModel& model, int fileIndex) {
    FileView view;
    if (IsMemoryHandle(fileIndex)) {
        MemoryFile& file = model.memoryFiles[fileIndex - kFirstMemoryFile];
        if (!file.taken)
            return view;
        view.bytes = file.bytes.data();
        view.size = file.size;
        view.position = &file.position;
        view.memory = true;
    } else if (fileIndex >= 0 && static_cast<size_t>(fileIndex) < model.files.size()) {
        HexFileEntry_st& file = model.files[fileIndex];
        view.bytes = reinterpret_cast<const uint8_t*>(file.bytes.data());
        view.size = file.bytes.size();
        view.position = &file.position;
    }
    return view;
}

// Reads `digits` hex digits; stops at the first character that is not one.
uint32_t ReadHexDigits(ImageModel& model, int fileIndex, int digits, int* error) {
    uint32_t value = 0;
    for (int i = 0; i < digits; ++i) {
        int before = *error;
        uint8_t c = ReadImageChar(model, fileIndex, error);
        if (*error != before)
            break;
        // The image format writes upper-case digits only.
        int digit = win::HexDigitValue(static_cast<char>(c), win::HexCase::UpperOnly);
        if (digit < 0) {
            *error |= kReadBadDigit;
            break;
        }
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

bool SamePage(uint64_t a, uint64_t b) { return (a >> kPageShift) == (b >> kPageShift); }

bool ReadFileWhole(const std::string& path, std::string* bytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (static_cast<unsigned long long>(info.st_size) > kMaxImageFileBytes)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::string data;
    char chunk[65536];
    bool ok = true;
    for (;;) {
        size_t got = std::fread(chunk, 1, sizeof chunk, file);
        data.append(chunk, got);
        if (data.size() > kMaxImageFileBytes) {
            ok = false;
            break;
        }
        if (got < sizeof chunk) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    if (ok)
        *bytes = std::move(data);
    return ok;
}

}  // namespace

void ImageModel::Reset() {
    files.clear();
    blocks.clear();
    crossBlocks.clear();
    for (MemoryFile& file : memoryFiles)
        file = MemoryFile{};
    regionTables.clear();
    collector = RegionCollector{};
    versionText.clear();
    progress = ImageProgress{};
}

// --- files ---------------------------------------------------------------------

int AddImageBytes(ImageModel& model, std::string_view name, std::string bytes) {
    if (model.files.size() >= kMaxImageFiles)
        return -1;
    HexFileEntry_st entry;
    entry.name = std::string(name);
    entry.bytes = std::move(bytes);
    model.files.push_back(std::move(entry));
    return static_cast<int>(model.files.size()) - 1;
}

int AddImageFile(ImageModel& model, std::string_view name, const std::string& path) {
    if (model.files.size() >= kMaxImageFiles)
        return -1;
    std::string bytes;
    if (!ReadFileWhole(path, &bytes))
        return -1;
    int index = AddImageBytes(model, name, std::move(bytes));
    if (index >= 0)
        model.files[index].path = path;
    return index;
}

void CloseImageFiles(ImageModel& model) { model.files.clear(); }

std::string ImageFileName(const ImageModel& model, int fileIndex) {
    if (fileIndex >= 0 && static_cast<size_t>(fileIndex) < model.files.size())
        return model.files[fileIndex].name;
    return {};
}

std::string ImageFilePath(const ImageModel& model, int fileIndex) {
    if (fileIndex >= 0 && static_cast<size_t>(fileIndex) < model.files.size())
        return model.files[fileIndex].path;
    return {};
}

BootResult ReportImageFatal(ImageContext& context, ImageModel& model, const ImageError& error) {
    context.Fatal(error);
    CloseImageFiles(model);
    return BootResult::Fail(error.message, error.detail);
}

BootResult OpenImageFiles(ImageContext& context, ImageModel& model, std::string_view fileList) {
    size_t at = 0;
    size_t opened = 0;
    for (;;) {
        while (at < fileList.size() && !IsNameChar(static_cast<unsigned char>(fileList[at])))
            ++at;
        size_t begin = at;
        while (at < fileList.size() && IsNameChar(static_cast<unsigned char>(fileList[at])))
            ++at;
        std::string_view name = fileList.substr(begin, at - begin);
        if (name.empty())
            break;
        if (name.size() >= kMaxNameLength) {
            return ReportImageFatal(
                context, model,
                {kMsgCannotOpen, 0, 0, kDetailNameTooLong, std::string(name.substr(0, kMaxNameLength - 1))});
        }
        if (opened >= kMaxImageFiles) {
            return ReportImageFatal(context, model, {kMsgCannotOpen, 0, 0, kDetailTooManyFiles, std::string(name)});
        }
        std::string path = win::ResolvePathIn(context.WorkingFolder(), name);
        context.DebugLog("\nABRIENDO FICHERO\t" + path + "\n");
        if (AddImageFile(model, name, path) < 0) {
            return ReportImageFatal(context, model, {kMsgCannotOpen, 0, 0, kDetailCannotOpen, path});
        }
        ++opened;
    }
    if (opened == 0) {
        return ReportImageFatal(context, model, {kMsgBadImage, 0, 0, kDetailNoFiles, "modulos.cfg"});
    }

    ImageProgress& progress = model.progress;
    progress = ImageProgress{};
    for (size_t i = 0; i < model.files.size(); ++i)
        progress.lineTotal += CountImageWords(model, static_cast<int>(i));
    progress.caption = context.ProgressCaption();
    progress.stepSize = progress.lineTotal / 34;
    progress.active = true;
    context.StartProgress(progress.caption, 100);

    for (size_t i = 0; i < model.files.size(); ++i) {
        uint32_t errorLine = 0;
        int code = ScanHexFile(model, static_cast<int>(i), model.blocks, &errorLine, &context);
        if (code != 0) {
            uint32_t detail = code == kScanTooManyBlocks ? kDetailTooManyBlocks : kDetailScanFailed;
            return ReportImageFatal(context, model, {kMsgBadImage, errorLine, 0, detail, model.files[i].path});
        }
    }
    return BootResult::Ok();
}

// --- readers -----------------------------------------------------------------------

uint8_t ReadImageChar(ImageModel& model, int fileIndex, int* error) {
    FileView view = View(model, fileIndex);
    if (view.position == nullptr) {
        *error |= kReadFailed;
        return kEndChar;
    }
    if (*view.position >= view.size) {
        *error |= kReadEnd;
        return kEndChar;
    }
    return view.bytes[(*view.position)++];
}

uint8_t ReadHexByte(ImageModel& model, int fileIndex, int* error) {
    return static_cast<uint8_t>(ReadHexDigits(model, fileIndex, 2, error));
}

uint16_t ReadHexWord(ImageModel& model, int fileIndex, int* error) {
    return static_cast<uint16_t>(ReadHexDigits(model, fileIndex, 4, error));
}

uint8_t SumHexBytes(ImageModel& model, int fileIndex, int n, int* error) {
    uint32_t sum = 0;
    for (int i = 0; i < n && *error == 0; ++i)
        sum += ReadHexByte(model, fileIndex, error);
    return static_cast<uint8_t>(sum);
}

int SeekImageFile(ImageModel& model, int fileIndex, long offset, int origin) {
    FileView view = View(model, fileIndex);
    if (view.position == nullptr)
        return 1;
    long long base = 0;
    if (origin == 1)
        base = static_cast<long long>(*view.position);
    else if (origin == 2)
        base = static_cast<long long>(view.size);
    else if (origin != 0)
        return 1;
    long long target = base + offset;
    long long limit = static_cast<long long>(view.size) - (view.memory ? 1 : 0);
    if (target < 0 || target > limit)
        return 1;
    *view.position = static_cast<size_t>(target);
    return 0;
}

size_t TellImageFile(const ImageModel& model, int fileIndex) {
    if (IsMemoryHandle(fileIndex)) {
        const MemoryFile& file = model.memoryFiles[fileIndex - kFirstMemoryFile];
        return file.taken ? file.position : 0;
    }
    if (fileIndex >= 0 && static_cast<size_t>(fileIndex) < model.files.size())
        return model.files[fileIndex].position;
    return 0;
}

int SeekBlockRecord(ImageModel& model, const HexBlock_st& block, uint32_t line) {
    if (SeekImageFile(model, block.fileIndex, static_cast<long>(block.charPosition), 0) != 0)
        return 1;
    // The ':' at the block's position is its extended-address record.
    uint32_t record = block.extLine != 0 ? block.extLine - 1 : 0;
    int error = 0;
    for (;;) {
        uint8_t c = ReadImageChar(model, block.fileIndex, &error);
        if (error != 0)
            return 1;
        if (c != ':')
            continue;
        if (++record == line)
            return SeekImageFile(model, block.fileIndex, -1, 1);
        if (record > line)
            return 1;
    }
}

uint32_t CountImageWords(ImageModel& model, int fileIndex) {
    FileView view = View(model, fileIndex);
    if (view.position == nullptr)
        return 0;
    uint32_t words = 0;
    bool inWord = false;
    for (size_t i = 0; i < view.size; ++i) {
        bool blank = IsScanfBlank(view.bytes[i]);
        if (!blank && !inWord)
            ++words;
        inWord = !blank;
    }
    *view.position = 0;
    return words;
}

// --- progress -------------------------------------------------------------------------

void CountProgressItem(ImageContext* context, ImageProgress& progress) {
    if (context == nullptr || !progress.active)
        return;
    if (++progress.count > progress.stepSize) {
        ++progress.step;
        progress.count = 0;
        context->StepProgress(progress.caption + "\t" + win::FormatUnsigned(progress.step));
    }
}

// --- record scan -------------------------------------------------------------------

int ScanHexFile(ImageModel& model, int fileIndex, std::vector<HexBlock_st>& blocks, uint32_t* errorLine,
                ImageContext* context) {
    uint32_t scratchLine = 0;
    if (errorLine == nullptr)
        errorLine = &scratchLine;
    *errorLine = 0;
    int error = 0;
    uint32_t record = 0;
    bool open = false;
    HexBlock_st block;
    uint32_t base = 0;               // in units of 16 bytes
    uint64_t nextExpected = 0;
    uint64_t lastDataAddress = 0;
    uint32_t extPosition = 0;
    uint32_t extLine = 0;

    auto closeBlock = [&]() {
        if (!open)
            return;
        block.endAddress = static_cast<uint32_t>(nextExpected - 1);
        blocks.push_back(block);
        open = false;
    };

    for (;;) {
        uint8_t c = ReadImageChar(model, fileIndex, &error);
        if (error != 0) {
            if (error != kReadEnd)
                return error;
            closeBlock();  // a missing end-of-file record is no error
            return 0;
        }
        if (c != ':')
            continue;
        uint32_t colon = static_cast<uint32_t>(TellImageFile(model, fileIndex) - 1);
        *errorLine = ++record;
        uint32_t count = ReadHexByte(model, fileIndex, &error);
        uint32_t address = ReadHexWord(model, fileIndex, &error);
        uint32_t type = ReadHexByte(model, fileIndex, &error);
        if (error != 0)
            return error;
        uint32_t sum = count + (address >> 8) + (address & 0xFF) + type;
        CountProgressItem(context, model.progress);

        switch (type) {
        case 0: {
            sum += SumHexBytes(model, fileIndex, static_cast<int>(count) + 1, &error);
            if (error != 0)
                return error;
            if ((sum & 0xFF) != 0)
                return kScanChecksum;
            if (count == 0)
                break;  // carries no data: belongs to no block
            uint64_t recordAddress = static_cast<uint64_t>(base) * 16 + address;
            if (recordAddress + count - 1 > 0xFFFFFFFFull)
                return kScanAddressRange;
            if (open && recordAddress != nextExpected)
                closeBlock();
            if (!open) {
                if (blocks.size() >= kMaxBlocks)
                    return kScanTooManyBlocks;
                block = HexBlock_st{};
                block.startAddress = static_cast<uint32_t>(recordAddress);
                block.line = record;
                block.extLine = extLine;
                block.charPosition = extPosition;
                block.fileIndex = fileIndex;
                open = true;
            }
            nextExpected = recordAddress + count;
            block.byteCount += count;
            block.lastLine = record;
            lastDataAddress = recordAddress;
            break;
        }
        case 1:
            closeBlock();
            sum += SumHexBytes(model, fileIndex, static_cast<int>(count) + 1, &error);
            if (error != 0)
                return error;
            if ((sum & 0xFF) != 0)
                return kScanChecksum;
            return 0;  // anything after it is ignored
        case 2:
        case 4: {
            if (count != 2)
                return kScanRecordType;
            uint32_t value = ReadHexWord(model, fileIndex, &error);
            sum += (value >> 8) + (value & 0xFF);
            sum += ReadHexByte(model, fileIndex, &error);
            if (error != 0)
                return error;
            if ((sum & 0xFF) != 0)
                return kScanChecksum;
            base = type == 2 ? value : value * 4096;
            extLine = record;
            extPosition = colon;
            if (!SamePage(lastDataAddress, static_cast<uint64_t>(base) * 16))
                closeBlock();
            break;
        }
        case 3:
            break;  // start address: nothing to read
        default:
            return kScanRecordType;
        }
    }
}

// --- cross-check ---------------------------------------------------------------------

namespace {

// The second scan of one file, written apart from ScanHexFile so that a
// fault in one shows as a different block count.
void CrossCheckFile(ImageModel& model, int fileIndex, std::vector<HexBlock_st>& out) {
    int error = 0;
    uint32_t record = 0;
    uint32_t base = 0;
    uint32_t extPosition = 0;
    bool run = false;
    bool otherSinceData = false;
    HexBlock_st current;
    uint64_t previousStart = 0;
    uint64_t previousEnd = 0;

    for (;;) {
        // Skip to ':'.
        uint8_t c = 0;
        do {
            c = ReadImageChar(model, fileIndex, &error);
        } while (error == 0 && c != ':');
        if (error != 0)
            break;
        uint32_t offset = static_cast<uint32_t>(TellImageFile(model, fileIndex) - 1);
        ++record;
        uint8_t head[4];
        for (uint8_t& b : head)
            b = ReadHexByte(model, fileIndex, &error);
        if (error != 0)
            break;
        uint8_t count = head[0];
        uint8_t type = head[3];
        if (type != 0 && type != 2 && type != 4) {
            otherSinceData = true;
            continue;
        }
        uint32_t sum = head[0] + head[1] + head[2] + head[3];
        uint32_t value = 0;
        for (int i = 0; i <= count && error == 0; ++i) {
            uint8_t b = ReadHexByte(model, fileIndex, &error);
            sum += b;
            if (i < 2 && i < count)
                value = value * 256 + b;
        }
        if (error != 0 || (sum & 0xFF) != 0)
            break;
        if (type != 0) {
            base = type == 4 ? value * 4096 : value;
            extPosition = offset;
            otherSinceData = true;
            continue;
        }
        if (count == 0)
            continue;
        uint64_t start = static_cast<uint64_t>(base) * 16 + ((head[1] << 8) | head[2]);
        uint64_t end = start + count - 1;
        bool joins = run && start == previousEnd + 1 && SamePage(previousStart, previousEnd + 1);
        if (joins) {
            current.endAddress = static_cast<uint32_t>(end);
            current.byteCount += count;
            current.lastLine = record;
        } else {
            if (run) {
                out.push_back(current);
                if (out.size() > kMaxBlocks)
                    return;
            }
            current = HexBlock_st{};
            current.startAddress = static_cast<uint32_t>(start);
            current.endAddress = static_cast<uint32_t>(end);
            current.charPosition = extPosition;
            current.byteCount = count;
            current.line = record;
            current.extLine = otherSinceData ? record - 1 : record;
            current.lastLine = record;
            current.fileIndex = fileIndex;
            current.previousBlock = 0;
            current.nextBlock = 0;
            run = true;
        }
        otherSinceData = false;
        previousStart = start;
        previousEnd = end;
    }
    if (!run) {
        current = HexBlock_st{};
        current.fileIndex = fileIndex;
        current.nextBlock = 0;
    }
    out.push_back(current);
}

}  // namespace

void CrossCheckImage(ImageModel& model) {
    model.crossBlocks.clear();
    for (size_t i = 0; i < model.files.size() && model.crossBlocks.size() <= kMaxBlocks; ++i) {
        int index = static_cast<int>(i);
        if (SeekImageFile(model, index, 0, 0) != 0)
            continue;
        CrossCheckFile(model, index, model.crossBlocks);
    }
}

// --- block order -------------------------------------------------------------------------

int FirstBlock(const std::vector<HexBlock_st>& blocks) {
    int n = static_cast<int>(blocks.size());
    if (n == 0)
        return 0;
    int current = 1;
    for (int steps = 0; steps < n; ++steps) {
        int previous = blocks[current - 1].previousBlock;
        if (previous <= 0 || previous > n)
            break;
        current = previous;
    }
    return current;
}

std::vector<int> BlocksInAddressOrder(const std::vector<HexBlock_st>& blocks) {
    std::vector<int> order;
    int n = static_cast<int>(blocks.size());
    int current = FirstBlock(blocks);
    while (current >= 1 && current <= n && static_cast<int>(order.size()) < n) {
        order.push_back(current);
        current = blocks[current - 1].nextBlock;
    }
    return order;
}

BootResult SortBlocks(ImageContext* context, ImageModel& model) {
    std::vector<HexBlock_st>& blocks = model.blocks;
    int n = static_cast<int>(blocks.size());
    if (n == 0)
        return BootResult::Ok();
    ImageProgress& progress = model.progress;
    progress.stepSize = static_cast<uint32_t>(n - 1) / 34;
    progress.count = 0;

    int head = 0;
    int tail = 0;
    for (int number = 1; number <= n; ++number) {
        HexBlock_st& block = blocks[number - 1];
        // A block may not leave the 64 KiB page it starts in: its records
        // are addressed within one page. The first block is checked too.
        if (!SamePage(block.startAddress, block.endAddress)) {
            if (context == nullptr)
                return BootResult::Fail();
            return ReportImageFatal(
                *context, model,
                {kMsgBadImage, block.extLine, 0, kDetailCrossesPage, ImageFileName(model, block.fileIndex)});
        }
        if (number > 1)
            CountProgressItem(context, progress);
        if (head == 0) {
            block.previousBlock = 0;
            block.nextBlock = -1;
            head = tail = number;
            continue;
        }
        int at = head;
        int guard = 0;
        while (at != -1 && guard++ < n && blocks[at - 1].startAddress < block.startAddress)
            at = blocks[at - 1].nextBlock;
        if (at == -1 || guard > n) {
            block.previousBlock = tail;
            block.nextBlock = -1;
            blocks[tail - 1].nextBlock = number;
            tail = number;
        } else {
            HexBlock_st& after = blocks[at - 1];
            block.previousBlock = after.previousBlock;
            block.nextBlock = at;
            if (after.previousBlock != 0)
                blocks[after.previousBlock - 1].nextBlock = number;
            else
                head = number;
            after.previousBlock = number;
        }
    }
    return BootResult::Ok();
}

}  // namespace boot
