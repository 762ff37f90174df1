#include "setup/ui/NvFileDlg.h"

#include "setup/ui/FileDialogs.h"

NvFileDlg::NvFileDlg(bool open, const std::string& defaultExtension, const std::string& fileName, uint32_t flags,
                     const std::string& filter, QWidget* parent)
    : m_Open(open),
      m_DefaultExtension(defaultExtension),
      m_FileName(fileName),
      m_Flags(flags),
      m_Filter(NulFilter(filter)),
      m_Parent(parent),
      m_TypePattern(TypePatternAt(m_Filter, 0))
{
}

namespace {

std::string Text(const char* text)
{
    return text ? std::string(text) : std::string();
}

std::string FilterText(const char* filter)
{
    if (!filter)
        return {};
    const std::string first(filter);
    if (first.empty() || first.find('|') != std::string::npos)
        return first;
    // NUL-separated: strings up to an empty one, that final NUL included.
    const char* end = filter;
    while (*end)
        end += std::char_traits<char>::length(end) + 1;
    return std::string(filter, static_cast<size_t>(end - filter) + 1);
}

}  // namespace

NvFileDlg::NvFileDlg(bool open, const char* defaultExtension, const char* fileName, uint32_t flags,
                     const char* filter, QWidget* parent)
    : NvFileDlg(open, Text(defaultExtension), Text(fileName), flags, FilterText(filter), parent)
{
}

void NvFileDlg::SetTexts(const std::string& text1, const std::string& text2, const std::string& text3,
                         const std::string& text4, const std::string& text5)
{
    m_Texts = {text1, text2, text3, text4, text5};
}

void NvFileDlg::OnTypeChange(int index)
{
    m_TypePattern = TypePatternAt(m_Filter, index < 1 ? 1 : index);
}

int NvFileDlg::DoModal()
{
    FileDialogRequest request{m_Open, m_Title, m_InitialFolder, m_DefaultExtension, m_FileName, m_Flags, m_Filter, {}};
    request.typeChanged = [this](int index) { OnTypeChange(index); };
    const auto result = RunFileDialog(request);
    if (!result)
        return kCancel;
    m_Paths = result->paths;
    if (!result->typePattern.empty())
        m_TypePattern = result->typePattern;
    return kOk;
}

std::string NvFileDlg::GetPathName() const
{
    return m_Paths.empty() ? std::string() : m_Paths.front();
}
