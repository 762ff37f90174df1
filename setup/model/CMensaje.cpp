#include "setup/model/CMensaje.h"

#include "platform/win/numbers.h"
#include "setup/model/Helpers.h"

#include <utility>

CMensaje::CMensaje(int32_t id, std::string text) : m_Id(id), m_Text(std::move(text)) {}

std::string CMensaje::Format() const
{
    return "(" + win::FormatInt(m_Id) + ") " + m_Text;
}

void CComError::Set(int32_t id, const std::string& text, int32_t extra)
{
    m_Id = id;
    m_Text = text;
    m_Extra = extra;
}

void CListaMensajes::AddTail(std::unique_ptr<CMensaje> text)
{
    if (text)
        m_Texts.push_back(std::move(text));
}

std::string CListaMensajes::GetText(int id) const
{
    for (const auto& text : m_Texts)
        if (text->GetId() == id)
            return text->GetText();
    return {};
}

const CMensaje* CListaMensajes::GetAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Texts.size())
        return nullptr;
    return m_Texts[static_cast<size_t>(index)].get();
}

void CGrupoMensajes::AddLine(std::string line)
{
    uint16_t id = TextToUShort(GetNextToken(line, ','), 10);
    m_Texts.AddTail(std::make_unique<CMensaje>(id, std::move(line)));
}

void CListaGruposMensajes::AddLine(std::string line)
{
    uint16_t number = TextToUShort(GetNextToken(line, ','), 10);
    CGrupoMensajes* group = FindGroup(number);
    if (!group) {
        m_Groups.push_back(std::make_unique<CGrupoMensajes>(number));
        group = m_Groups.back().get();
    }
    group->AddLine(std::move(line));
}

CGrupoMensajes* CListaGruposMensajes::FindGroup(int number)
{
    for (const auto& group : m_Groups)
        if (group->GetNumber() == number)
            return group.get();
    return nullptr;
}

const CGrupoMensajes* CListaGruposMensajes::FindGroup(int number) const
{
    return const_cast<CListaGruposMensajes*>(this)->FindGroup(number);
}

const CGrupoMensajes* CListaGruposMensajes::GetAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Groups.size())
        return nullptr;
    return m_Groups[static_cast<size_t>(index)].get();
}
