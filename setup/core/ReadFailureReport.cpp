#include "setup/core/ReadFailureReport.h"

#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "platform/win/window.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/TextTables.h"

#include <algorithm>

namespace {

constexpr const char* kCaption = "Error";

std::string Count(uint64_t count)
{
    return win::FormatInt64(static_cast<int64_t>(std::min<uint64_t>(count, INT64_MAX)));
}

}  // namespace

std::string ReadFailureText(int code, const std::string& name)
{
    std::string text = "<ERROR " + win::FormatInt(code) + "><" + name + ">";
    if (NvTarvikInfo::GetTextTable(0) != nullptr)
        text += NvTarvikInfo::GetText(code, 0);
    return text;
}

bool MayReportReadFailures()
{
    return g_StopRequested.load() == 0 && win::IsWindow(g_hMainWnd.load());
}

bool ReadFailureReport::Add(int code, const std::string& name)
{
    auto kind = std::find_if(kinds_.begin(), kinds_.end(), [code](const Kind& k) { return k.code == code; });
    if (kind != kinds_.end()) {
        ++kind->counted;
        if (kind->names.size() < kMaxNamesListed)
            kind->names.push_back(name);
        return true;
    }
    kinds_.push_back(Kind{code, 0, {}});
    if (!MayReportReadFailures())
        return true;
    const int question = connecting_ ? kStringReadFailureGoOnConnecting : kStringReadFailureGoOnReading;
    const std::string text = ReadFailureText(code, name) + "\n\n" + LoadResourceString(question);
    return win::MessageBox(g_hMainWnd.load(), text, kCaption, win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES;
}

uint64_t ReadFailureReport::Counted() const
{
    uint64_t total = 0;
    for (const Kind& kind : kinds_)
        total += kind.counted;
    return total;
}

std::string ReadFailureReport::SummaryText() const
{
    const uint64_t total = Counted();
    if (total == 0)
        return {};
    std::string list;
    for (const Kind& kind : kinds_) {
        if (kind.counted == 0)
            continue;
        std::string names;
        for (const std::string& name : kind.names)
            names += (names.empty() ? "" : ", ") + name;
        if (kind.counted > kind.names.size())
            names = FillTextFields(LoadResourceString(kStringMoreNames), {names, Count(kind.counted - kind.names.size())});
        std::string codeText = "<ERROR " + win::FormatInt(kind.code) + ">";
        if (NvTarvikInfo::GetTextTable(0) != nullptr)
            codeText += NvTarvikInfo::GetText(kind.code, 0);
        list += "\n\n" + FillTextFields(LoadResourceString(kStringReadFailuresOfCode), {codeText, Count(kind.counted), names});
    }
    return FillTextFields(LoadResourceString(kStringReadFailuresSummary), {Count(total)}) + list;
}

void ReadFailureReport::ShowSummary() const
{
    if (!MayReportReadFailures())
        return;
    const std::string text = SummaryText();
    if (!text.empty())
        win::MessageBox(g_hMainWnd.load(), text, kCaption, win::MB_OK | win::MB_ICONINFORMATION);
}
