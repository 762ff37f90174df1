#include "setup/ui/FileDialogs.h"

#include "setup/ui/NvFileDlg.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<FileDialogService*> g_FileDialogs{nullptr};

}  // namespace

std::optional<FileDialogResult> RunFileDialog(const FileDialogRequest& request)
{
    FileDialogService* service = g_FileDialogs.load();
    if (!service)
        return std::nullopt;
    auto result = service->Run(request);
    if (result && result->paths.empty())
        return std::nullopt;
    return result;
}

std::optional<std::string> RunFolderDialog(const FolderDialogRequest& request)
{
    FileDialogService* service = g_FileDialogs.load();
    if (!service)
        return std::nullopt;
    return service->RunFolder(request);
}

std::optional<std::string> FileDialogService::RunFolder(const FolderDialogRequest&)
{
    return std::nullopt;
}

void SetFileDialogService(FileDialogService* service)
{
    g_FileDialogs.store(service);
}

FileDialogService* CurrentFileDialogService()
{
    return g_FileDialogs.load();
}

std::string PipeFilterToNul(const std::string& filter)
{
    std::string out = filter;
    for (char& c : out) {
        if (c == '|')
            c = '\0';
    }
    // "...||" already ends in two NULs; a filter without its final "||"
    // still gets its ending.
    while (out.size() < 2 || out[out.size() - 1] != '\0' || out[out.size() - 2] != '\0')
        out.push_back('\0');
    return out;
}

std::string NulFilter(const std::string& filter)
{
    if (filter.empty() || filter.find('\0') != std::string::npos)
        return filter;
    return PipeFilterToNul(filter);
}

std::vector<FileFilterEntry> ParseFileFilter(const std::string& nulFilter)
{
    std::vector<FileFilterEntry> entries;
    size_t at = 0;
    auto next = [&](std::string& out) {
        if (at >= nulFilter.size())
            return false;
        const size_t end = std::min(nulFilter.find('\0', at), nulFilter.size());
        out = nulFilter.substr(at, end - at);
        at = end + 1;
        return !out.empty();
    };
    FileFilterEntry entry;
    while (next(entry.description) && next(entry.pattern))
        entries.push_back(entry);
    return entries;
}

std::string TypePatternAt(const std::string& nulFilter, int index)
{
    const auto entries = ParseFileFilter(nulFilter);
    const size_t n = static_cast<size_t>(index < 1 ? 1 : index);
    return n <= entries.size() ? entries[n - 1].pattern : std::string();
}

bool ShowFileDialog(std::string& path, std::string& unused, const std::string& title, bool open,
                    const std::string& defaultExtension, const std::string& fileName, uint32_t flags,
                    const std::string& pipeFilter)
{
    (void)unused;
    FileDialogRequest request{open, title, path, defaultExtension, fileName, flags, PipeFilterToNul(pipeFilter), {}};
    auto result = RunFileDialog(request);
    if (!result)
        return false;
    path = result->paths.front();
    return true;
}

bool ShowTypedFileDialog(std::string& path, std::string& typePattern, const std::string& title, bool open,
                         const std::string& defaultExtension, const std::string& fileName, uint32_t flags,
                         const std::string& nulFilter)
{
    NvFileDlg dialog(open, defaultExtension, fileName, flags, nulFilter);
    dialog.SetTitle(title);
    dialog.SetInitialFolder(path);
    if (dialog.DoModal() != NvFileDlg::kOk)
        return false;
    path = dialog.GetPathName();
    typePattern = dialog.GetTypeExtension();
    return true;
}

bool ShowMultiFileDialog(std::vector<std::string>& paths, std::string& typePattern,
                         const std::string& initialFolder, const std::string& title, bool open,
                         const std::string& defaultExtension, const std::string& fileName, uint32_t flags,
                         const std::string& nulFilter)
{
    NvFileDlg dialog(open, defaultExtension, fileName, flags | OFN_ALLOWMULTISELECT, nulFilter);
    dialog.SetTitle(title);
    dialog.SetInitialFolder(initialFolder);
    if (dialog.DoModal() != NvFileDlg::kOk)
        return false;
    paths = dialog.GetPathNames();
    typePattern = dialog.GetTypeExtension();
    return true;
}

std::optional<FileDialogResult> ScriptedFileDialogs::Run(const FileDialogRequest& request)
{
    requests.push_back(request);
    if (request.typeChanged) {
        request.typeChanged(1);
        for (int index : typeChoices)
            request.typeChanged(index);
    }
    typeChoices.clear();
    if (answers.empty())
        return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedFileDialogs::Answer(std::vector<std::string> paths, std::string typePattern)
{
    answers.push_back(FileDialogResult{std::move(paths), std::move(typePattern)});
}

void ScriptedFileDialogs::AnswerCancel()
{
    answers.push_back(std::nullopt);
}

std::optional<std::string> ScriptedFileDialogs::RunFolder(const FolderDialogRequest& request)
{
    folderRequests.push_back(request);
    if (folderAnswers.empty())
        return std::nullopt;
    auto answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
}

void ScriptedFileDialogs::AnswerFolder(std::string folder)
{
    folderAnswers.push_back(std::move(folder));
}

void ScriptedFileDialogs::AnswerFolderCancel()
{
    folderAnswers.push_back(std::nullopt);
}
