#include "setup/scope/CaptureFiles.h"

#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"
#include "setup/model/CData.h"
#include "setup/scope/SampleDecoding.h"
#include "setup/scope/ScopeTexts.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace scope {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// "%s%g;" and a line end.
std::string ScalarLine(std::string_view name, double value)
{
    return std::string(name) + win::FormatDouble(value, 6) + ";" + std::string(kLineEnd);
}

double DisplayValue(const ChannelRecord& record, double raw)
{
    return record.item ? record.item->ApplyScale(raw, true) : raw;
}

std::string UnitsOf(ScopeModel& model, const ChannelRecord& record)
{
    return record.item ? record.item->GetUnitsText(model.Drive().AxisKindText()) : std::string();
}

// The unit of the applied division, without its blank ("ms", "s", "µs").
std::string AppliedUnit(const ScopeModel& model)
{
    const int row = std::clamp(model.timeBase.appliedIndex, 0, kTimeDivCount - 1);
    const int unit = FindUnitIndex(TimeDivNames[static_cast<size_t>(row)]);
    if (unit < 0)
        return {};
    return std::string(TimeUnits[static_cast<size_t>(unit)].substr(1));
}

// The text of a header line's value: from its first decimal digit up to, not
// including, its last character (the ';'). Empty without a digit.
std::optional<std::string> HeaderValue(const std::string& line)
{
    const size_t first = line.find_first_of("0123456789");
    if (first == std::string::npos)
        return std::nullopt;
    return line.substr(first, line.size() - 1 - first);
}

std::optional<uint32_t> HeaderUnsigned(const std::string& line)
{
    std::optional<std::string> value = HeaderValue(line);
    if (!value)
        return std::nullopt;
    std::optional<int64_t> number = win::ScanInt64(*value);
    if (!number || *number < 0 || *number > int64_t{UINT32_MAX})
        return std::nullopt;
    return static_cast<uint32_t>(*number);
}

std::optional<double> HeaderReal(const std::string& line)
{
    std::optional<std::string> value = HeaderValue(line);
    if (!value || value->empty())
        return std::nullopt;
    return win::LeadingDouble(*value);
}

// The unit text of a units line: between its first quote and the next (or
// the line's last character); a UTF-8 micro sign is taken as well.
std::string UnitsOfLine(const std::string& line)
{
    const size_t open = line.find('\'');
    if (open == std::string::npos)
        return {};
    size_t close = line.find('\'', open + 1);
    if (close == std::string::npos)
        close = line.empty() ? 0 : line.size() - 1;
    if (close <= open)
        return {};
    std::string units = line.substr(open + 1, close - open - 1);
    if (const size_t micro = units.find("\xC2\xB5"); micro != std::string::npos)
        units.replace(micro, 2, "\xB5");
    return units;
}

// A sample line in display units: the whole line is one number.
std::optional<double> SampleValue(const std::string& line, int version)
{
    if (version >= 4) {
        std::optional<int32_t> value = win::ParseInt(line);
        return value ? std::optional<double>(*value) : std::nullopt;
    }
    return win::ParseDouble(line);
}

std::string EncodeSamples(const std::vector<double>& raw, bool wide)
{
    std::string text;
    text.reserve(raw.size() * static_cast<size_t>(CharsPerSample(wide)));
    for (double value : raw) {
        // Display values go back to raw units rounded, never truncated.
        const double limited = std::clamp(value, -9.2e18, 9.2e18);
        const int64_t whole = std::isfinite(limited) ? std::llround(limited) : 0;
        if (wide) {
            const std::string digits = win::FormatHex(static_cast<uint32_t>(whole), true, 8);
            text += digits.substr(4, 4);
            text += digits.substr(0, 4);
        } else {
            text += win::FormatHex(static_cast<uint16_t>(whole), true, 4);
        }
    }
    return text;
}

std::string SystemReason()
{
    return std::strerror(errno);
}

void ShowFileError(ScopeWindow& window, int stringId, const std::string& path, const std::string& reason)
{
    window.MessageBox(FormatText(window.String(stringId), {path, reason}), "Error",
                      win::MB_OK | win::MB_ICONINFORMATION);
}

}  // namespace

std::string FileNameOfChannel(const std::string& mnemonic)
{
    const size_t percent = mnemonic.find('%');
    return percent == std::string::npos ? mnemonic : mnemonic.substr(percent + 1);
}

std::string ChannelOfFileName(const std::string& name)
{
    const size_t digit = name.find_first_of("0123456789");
    if (digit == std::string::npos || digit < 2)
        return "%" + name;
    return name;
}

std::string FixedSix(double value)
{
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (ec != std::errc())
        return win::FormatDouble(value, 6);
    return std::string(buffer, end);
}

// ---- Reading ----------------------------------------------------------------

LoadOutcome ParseCaptureFile(const std::vector<std::string>& lines, const VariableLookup& findVariable)
{
    LoadOutcome outcome;
    auto fail = [&](LoadError error) {
        outcome.error = error;
        outcome.content.reset();
        return outcome;
    };
    size_t at = 0;
    auto next = [&]() -> const std::string* { return at < lines.size() ? &lines[at++] : nullptr; };
    auto hasDigit = [](const std::string* line) {
        return line && line->find_first_of("0123456789") != std::string::npos;
    };

    CaptureFileContent content;
    const std::string* line = next();
    if (!line)
        return fail(LoadError::BadHeader);
    content.version = 1;
    if (line->find("Version") != std::string::npos) {
        if (line->rfind("Version=", 0) != 0)
            return fail(LoadError::BadHeader);
        std::optional<int64_t> version = win::ScanInt64(std::string_view(*line).substr(8));
        if (!version || *version < 0 || *version > 1000000)
            return fail(LoadError::BadHeader);
        content.version = static_cast<int>(*version);
        line = next();
    }
    if (!hasDigit(line))
        return fail(LoadError::BadHeader);
    if (content.version >= 3) {
        std::optional<uint32_t> bits = HeaderUnsigned(*line);
        if (!bits || (*bits != 16 && *bits != 32))
            return fail(LoadError::BadHeader);
        content.wide = *bits == 32;
        line = next();
        if (!hasDigit(line))
            return fail(LoadError::BadHeader);
    }
    std::optional<uint32_t> samples = HeaderUnsigned(*line);
    if (!samples || *samples < 1 || *samples > static_cast<uint32_t>(kMaxFreeSamples))
        return fail(LoadError::BadHeader);
    content.samples = static_cast<int>(*samples);
    line = next();
    std::optional<double> period = hasDigit(line) ? HeaderReal(*line) : std::nullopt;
    if (!period || !std::isfinite(*period) || *period <= 0.0)
        return fail(LoadError::BadHeader);
    line = next();
    if (!hasDigit(line) || !HeaderUnsigned(*line))
        return fail(LoadError::BadHeader);
    line = next();
    if (!line)
        return fail(LoadError::BadUnits);
    const std::string units = " " + UnitsOfLine(*line);
    const auto unit = std::find(TimeUnits.begin(), TimeUnits.end(), units);
    if (unit == TimeUnits.end())
        return fail(LoadError::BadUnits);
    content.period = ToMilliseconds(static_cast<int>(unit - TimeUnits.begin()), *period);
    content.timePerDivision = content.samples * content.period / 10.0;

    // Samples in raw units per channel; encoded once the width is known.
    std::array<std::vector<double>, kLiveChannels> raws;
    bool anyRead = false;
    for (int n = 1; n <= kLiveChannels; ++n) {
        std::optional<double> scale;
        if (content.version == 2) {
            line = next();
            if (!line || line->find("Scale") == std::string::npos)
                break;
            const std::string prefix = "ScaleCH" + win::FormatInt(n) + "=";
            if (line->rfind(prefix, 0) == 0 && line->size() > prefix.size()) {
                std::string_view rest = std::string_view(*line).substr(prefix.size());
                if (!rest.empty() && (std::isdigit(static_cast<unsigned char>(rest[0])) || rest[0] == '-' ||
                                      rest[0] == '+' || rest[0] == '.'))
                    scale = win::LeadingDouble(rest);
            }
        } else if (content.version >= 3) {
            line = next();
            if (!line || line->find('=') == std::string::npos)
                break;
        }
        line = next();  // the unit line
        if (!line || line->find('=') == std::string::npos)
            break;
        line = next();  // the block header
        if (!line || line->find('=') == std::string::npos)
            break;
        const std::string name = line->substr(0, line->find('='));
        if (name.find("DCH") != std::string::npos)
            break;
        const std::string mnemonic = ChannelOfFileName(name);
        const CData* item = findVariable ? findVariable(mnemonic) : nullptr;
        if (!item) {
            // The drive has no such variable: its samples and closing line are passed over.
            bool whole = true;
            for (int i = 0; i <= content.samples && whole; ++i)
                whole = next() != nullptr;
            if (!whole)
                break;
            continue;
        }
        std::vector<double>& raw = raws[static_cast<size_t>(n - 1)];
        raw.reserve(static_cast<size_t>(content.samples));
        bool whole = true;
        for (int i = 0; i < content.samples; ++i) {
            line = next();
            if (!line) {
                whole = false;
                break;
            }
            std::optional<double> value = SampleValue(*line, content.version);
            if (!value) {
                outcome.badSample = i;
                return fail(LoadError::BadSample);
            }
            const double one = item->ApplyScale(1.0, true);
            if (one == 0.0)
                return fail(LoadError::ZeroUnitFactor);
            raw.push_back(*value / one);
        }
        if (!whole || !next())
            break;
        LoadedChannel channel;
        channel.mnemonic = mnemonic;
        channel.item = item;
        channel.scale = scale;
        content.channels[static_cast<size_t>(n - 1)] = std::move(channel);
        anyRead = true;
    }
    if (!anyRead)
        return fail(LoadError::NoChannel);
    if (content.version < 3) {
        // Older files name no width: 32 bits when a variable is 4 bytes long,
        // so its samples keep all their digits.
        for (const auto& channel : content.channels)
            if (channel && channel->item->GetSizeInBytes() == 4)
                content.wide = true;
    }
    for (size_t n = 0; n < content.channels.size(); ++n)
        if (content.channels[n])
            content.channels[n]->buffer = EncodeSamples(raws[n], content.wide);
    outcome.content = std::move(content);
    return outcome;
}

bool LoadCapture(ScopeModel& model, const std::string& path)
{
    ScopeWindow& window = model.Window();
    std::optional<std::vector<std::string>> lines = win::ReadLines(win::ResolvePath(path));
    if (!lines)
        return false;
    LoadOutcome outcome =
        ParseCaptureFile(*lines, [&](const std::string& mnemonic) { return model.FindChannelVariable(mnemonic); });
    if (outcome.error == LoadError::BadSample)
        window.MessageBox(FormatText(kBadSampleText, {win::FormatInt(outcome.badSample)}), "", win::MB_OK | win::MB_ICONERROR);
    if (outcome.error == LoadError::ZeroUnitFactor)
        window.MessageBox(window.String(kStringZeroUnitFactor), "", win::MB_OK | win::MB_ICONERROR);
    if (!outcome.content)
        return false;
    const CaptureFileContent& content = *outcome.content;

    for (int channel = 0; channel < kLiveChannels; ++channel)
        model.ResetChannelRecord(channel);
    for (int index = 0; index < kDigitalChannels; ++index)
        model.ResetDigitalRecord(index);
    for (int channel = 0; channel < kLiveChannels; ++channel)
        model.EnableChannel(channel, false);
    model.timeBase.period = content.period;
    model.timeBase.samples = content.samples;
    model.timeBase.timePerDivision = content.timePerDivision;
    model.wideSamples = content.wide;
    model.timeBase.ShowReadTimeBase();
    for (int channel = 0; channel < kLiveChannels; ++channel) {
        const std::optional<LoadedChannel>& loaded = content.channels[static_cast<size_t>(channel)];
        if (!loaded) {
            model.ResetChannelRecord(channel);
            model.EnableChannel(channel, false);
            continue;
        }
        model.SetChannelItem(channel, loaded->mnemonic);
        ChannelRecord& record = model.channels[static_cast<size_t>(channel)];
        if (loaded->scale)
            model.SetScale(channel, false, *loaded->scale);
        model.EnableChannel(channel, true);
        record.buffer = loaded->buffer;
        record.wide = content.wide;
    }
    model.bufferStart = 0;
    window.SetStatusText(path);
    model.rebuild = true;
    model.ProcessCapture();
    return true;
}

// ---- Writing the capture file -------------------------------------------------

std::string CaptureFileText(ScopeModel& model, bool referencesPage)
{
    std::string text;
    text += ScalarLine("Version=", kCaptureFileVersion);
    text += ScalarLine("NBitsPorMuestra=", model.wideSamples ? 32 : 16);
    text += ScalarLine("NSamples=", model.timeBase.samples);
    text += ScalarLine("Period=", model.timeBase.period);
    text += ScalarLine("TDiv=", model.timeBase.timePerDivision);
    text += "units='ms';";
    text += kLineEnd;
    for (int n = 0; n < kLiveChannels; ++n) {
        const ChannelRecord& record = referencesPage ? model.references[static_cast<size_t>(n)]
                                                     : model.channels[static_cast<size_t>(n)];
        text += ScalarLine("ScaleCH" + win::FormatInt(n + 1) + "=", record.scale);
        if (!record.trace)
            continue;
        const std::string name = FileNameOfChannel(record.mnemonic);
        if (record.item) {
            text += "u" + name + "='" + UnitsOf(model, record) + "'";
            text += kLineEnd;
        }
        text += name + "=[";
        text += kLineEnd;
        for (double raw : record.raw) {
            text += FixedSix(DisplayValue(record, raw));
            text += kLineEnd;
        }
        text += "];";
        text += kLineEnd;
    }
    if (!referencesPage) {
        for (int d = 0; d < kDigitalChannels; ++d) {
            const DigitalChannelRecord& record = model.digital[static_cast<size_t>(d)];
            if (!record.trace)
                continue;
            text += "DCH" + win::FormatInt(d + 1) + "=[";
            text += kLineEnd;
            for (double bit : record.bits) {
                text += FixedSix(bit);
                text += kLineEnd;
            }
            text += "];";
            text += kLineEnd;
        }
    }
    return text;
}

bool SaveCapture(ScopeModel& model, const std::string& path, bool referencesPage)
{
    std::string error;
    if (win::SaveFileSafely(win::ResolvePath(path), CaptureFileText(model, referencesPage), &error))
        return true;
    ShowFileError(model.Window(), kStringCaptureNotWritten, path, error);
    return false;
}

// ---- Multi-trace files -----------------------------------------------------------

void TraceRecording::Start(const std::string& path, int tracesToRecord)
{
    path_ = path;
    tracesToRecord_ = tracesToRecord;
    tracesRecorded_ = 0;
    recording_ = true;
    firstWrite_ = true;
}

void TraceRecording::Stop()
{
    recording_ = false;
    tracesRecorded_ = 0;
}

std::string TraceRecording::TraceSetText(ScopeModel& model, int traceNumber, bool withHeader, int tracesToRecord)
{
    std::string text;
    if (withHeader) {
        text += ScalarLine("NTrazas=", tracesToRecord);
        text += ScalarLine("NSamples=", model.timeBase.samples);
        text += ScalarLine("Period=", model.timeBase.period);
        text += ScalarLine("TDiv=", model.timeBase.timePerDivision);
        text += "units='" + AppliedUnit(model) + "'";
        text += kLineEnd;
    }
    if (!model.channels[0].trace && !model.channels[1].trace)
        return text;
    for (const ChannelRecord& record : model.channels) {
        if (!record.trace)
            continue;
        const std::string name = FileNameOfChannel(record.mnemonic);
        if (traceNumber == 0 && record.item) {
            text += "u" + name + "='" + UnitsOf(model, record) + "';";
            text += kLineEnd;
        }
        text += name + "_" + win::FormatInt(traceNumber) + "=[";
        text += kLineEnd;
        for (double raw : record.raw) {
            text += FixedSix(DisplayValue(record, raw));
            text += kLineEnd;
        }
        text += "];";
        text += kLineEnd;
    }
    return text;
}

std::string TraceRecording::RollText(ScopeModel& model, int count, bool withHeader, bool withBlockHeader)
{
    std::string text;
    if (withHeader) {
        text += ScalarLine("Period=", model.timeBase.period);
        text += ScalarLine("TDiv=", model.timeBase.timePerDivision);
        text += "units='" + AppliedUnit(model) + "'";
        text += kLineEnd;
    }
    const ChannelRecord& first = model.channels[0];
    const ChannelRecord& second = model.channels[1];
    if (withBlockHeader) {
        for (const ChannelRecord* record : {&first, &second})
            if (record->item) {
                text += "u" + FileNameOfChannel(record->mnemonic) + "='" + UnitsOf(model, *record) + "';";
                text += kLineEnd;
            }
        text += FileNameOfChannel(first.mnemonic) + "_" + FileNameOfChannel(second.mnemonic) + "=[";
        text += kLineEnd;
    }
    const int samples = std::max(first.Samples(), second.Samples());
    const int rows = std::clamp(count, 0, samples);
    for (int i = samples - rows; i < samples; ++i) {
        // A channel without samples has a column of zeros.
        auto value = [i](const ChannelRecord& record) {
            return i < record.Samples() ? DisplayValue(record, record.raw[static_cast<size_t>(i)]) : 0.0;
        };
        text += FixedSix(value(first)) + " " + FixedSix(value(second)) + " ";
        text += kLineEnd;
    }
    text += "];";
    text += kLineEnd;
    return text;
}

void TraceRecording::AfterCapture(ScopeModel& model)
{
    if (!recording_)
        return;
    if (tracesRecorded_ >= tracesToRecord_) {
        Stop();
        model.Window().SetStatusText("");
        return;
    }
    if (!WriteTraceSet(model))
        return;
    ++tracesRecorded_;
    model.Window().SetStatusText(win::FormatInt(tracesRecorded_));
}

void TraceRecording::AfterRollRead(ScopeModel& model, int count)
{
    if (recording_)
        WriteRollRows(model, count);
}

bool TraceRecording::WriteTraceSet(ScopeModel& model)
{
    const bool create = firstWrite_;
    firstWrite_ = false;
    const std::string path = win::ResolvePath(path_);
    std::FILE* file = std::fopen(path.c_str(), create ? "wb" : "ab");
    bool written = file != nullptr;
    std::string reason = written ? std::string() : SystemReason();
    if (file) {
        std::fseek(file, 0, SEEK_END);
        const bool empty = std::ftell(file) == 0;
        const std::string text = TraceSetText(model, tracesRecorded_, empty, tracesToRecord_);
        written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (!written)
            reason = SystemReason();
        if (std::fclose(file) != 0 && written) {
            written = false;
            reason = SystemReason();
        }
    }
    if (!written)
        ShowFileError(model.Window(), kStringTraceFileNotWritten, path_, reason);
    return written;
}

bool TraceRecording::WriteRollRows(ScopeModel& model, int count)
{
    const bool create = firstWrite_;
    const std::string path = win::ResolvePath(path_);
    std::FILE* file = create ? std::fopen(path.c_str(), "w+b") : std::fopen(path.c_str(), "r+b");
    if (!file && !create)
        file = std::fopen(path.c_str(), "w+b");
    bool written = file != nullptr;
    std::string reason = written ? std::string() : SystemReason();
    if (file) {
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        // The rows continue the block: back over its closing "];" line.
        if (!create && size >= 4) {
            char tail[4] = {};
            std::fseek(file, -4, SEEK_END);
            if (std::fread(tail, 1, 4, file) == 4 && std::memcmp(tail, "];\r\n", 4) == 0)
                std::fseek(file, -4, SEEK_END);
            else
                std::fseek(file, 0, SEEK_END);
        }
        const std::string text = RollText(model, count, size <= 0, create);
        written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (!written)
            reason = SystemReason();
        if (std::fclose(file) != 0 && written) {
            written = false;
            reason = SystemReason();
        }
    }
    firstWrite_ = false;
    if (!written)
        ShowFileError(model.Window(), kStringTraceFileNotWritten, path_, reason);
    return written;
}

}  // namespace scope
