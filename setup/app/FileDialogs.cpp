#include "setup/app/FileDialogs.h"

#include <atomic>

namespace {

std::atomic<FileDialogService*> g_FileDialogs{nullptr};

std::optional<FileDialogResult> RunDialog(const FileDialogRequest& request)
{
    FileDialogService* service = g_FileDialogs.load();
    if (!service)
        return std::nullopt;
    auto result = service->Run(request);
    if (result && result->paths.empty())
        return std::nullopt;
    return result;
}

}  // namespace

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

bool ShowFileDialog(std::string& path, std::string& unused, const std::string& title, bool open,
                    const std::string& defaultExtension, const std::string& fileName, uint32_t flags,
                    const std::string& pipeFilter)
{
    (void)unused;
    FileDialogRequest request{open, title, path, defaultExtension, fileName, flags, PipeFilterToNul(pipeFilter)};
    auto result = RunDialog(request);
    if (!result)
        return false;
    path = result->paths.front();
    return true;
}

bool ShowTypedFileDialog(std::string& path, std::string& typePattern, const std::string& title, bool open,
                         const std::string& defaultExtension, const std::string& fileName, uint32_t flags,
                         const std::string& nulFilter)
{
    FileDialogRequest request{open, title, path, defaultExtension, fileName, flags, nulFilter};
    auto result = RunDialog(request);
    if (!result)
        return false;
    path = result->paths.front();
    typePattern = result->typePattern;
    return true;
}

bool ShowMultiFileDialog(std::vector<std::string>& paths, std::string& typePattern,
                         const std::string& initialFolder, const std::string& title, bool open,
                         const std::string& defaultExtension, const std::string& fileName, uint32_t flags,
                         const std::string& nulFilter)
{
    FileDialogRequest request{open,     title, initialFolder, defaultExtension, fileName,
                              flags | OFN_ALLOWMULTISELECT, nulFilter};
    auto result = RunDialog(request);
    if (!result)
        return false;
    paths = result->paths;
    typePattern = result->typePattern;
    return true;
}

std::optional<FileDialogResult> ScriptedFileDialogs::Run(const FileDialogRequest& request)
{
    requests.push_back(request);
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
