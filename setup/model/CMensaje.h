#pragma once
// The text catalogue: numbered groups of numbered texts that every window asks
// for by (id, group). Texts are Windows-1252 bytes and may hold commas or be
// empty. Ids and group numbers need not be unique: adding never replaces, and
// a lookup takes the first in the order things were added. Lookups are linear.
//
// Line forms: a group's line "id,text", a catalogue's "group,id,text"; the
// numbers are their leading decimal digits truncated to 16 bits (0 when none),
// the text is the rest of the line unchanged.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMensaje {
public:
    CMensaje() = default;
    CMensaje(int32_t id, std::string text);
    virtual ~CMensaje() = default;

    int32_t GetId() const { return m_Id; }
    std::string GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    // "(" id ") " text: "(0) Ready".
    std::string Format() const;

protected:
    int32_t m_Id = 0;
    std::string m_Text;
};

// A catalogue text with one more number; windows use it as a small
// (id, text, extra) record of their own.
class CComError : public CMensaje {
public:
    CComError() = default;
    void Set(int32_t id, const std::string& text, int32_t extra);
    int32_t GetExtra() const { return m_Extra; }

private:
    int32_t m_Extra = 0;
};

class CListaMensajes {
public:
    CListaMensajes() = default;
    CListaMensajes(const CListaMensajes&) = delete;
    CListaMensajes& operator=(const CListaMensajes&) = delete;

    // A null text is ignored.
    void AddTail(std::unique_ptr<CMensaje> text);
    // The first text with that id, empty when none.
    std::string GetText(int id) const;
    const CMensaje* GetAt(int index) const;  // null outside the list
    int GetCount() const { return static_cast<int>(m_Texts.size()); }
    void RemoveAll() { m_Texts.clear(); }
    bool IsEmpty() const { return m_Texts.empty(); }

private:
    std::vector<std::unique_ptr<CMensaje>> m_Texts;
};

class CGrupoMensajes {
public:
    CGrupoMensajes() = default;
    explicit CGrupoMensajes(int32_t number) : m_Number(number) {}
    CGrupoMensajes(const CGrupoMensajes&) = delete;
    CGrupoMensajes& operator=(const CGrupoMensajes&) = delete;

    int32_t GetNumber() const { return m_Number; }
    // "id,text"; a line without ',' is an id with an empty text.
    void AddLine(std::string line);
    std::string GetText(int id) const { return m_Texts.GetText(id); }
    const CListaMensajes& GetTexts() const { return m_Texts; }
    bool IsEmpty() const { return m_Texts.IsEmpty(); }
    void RemoveAll() { m_Texts.RemoveAll(); }

private:
    int32_t m_Number = 0;
    CListaMensajes m_Texts;
};

class CListaGruposMensajes {
public:
    CListaGruposMensajes() = default;
    CListaGruposMensajes(const CListaGruposMensajes&) = delete;
    CListaGruposMensajes& operator=(const CListaGruposMensajes&) = delete;

    // "group,id,text"; a new group number appends a group, so groups stay in
    // the order of first use and separated stretches of a group join it.
    void AddLine(std::string line);
    // The first group with that number, null when none.
    CGrupoMensajes* FindGroup(int number);
    const CGrupoMensajes* FindGroup(int number) const;
    const CGrupoMensajes* GetAt(int index) const;  // null outside the list
    int GetCount() const { return static_cast<int>(m_Groups.size()); }
    void RemoveAll() { m_Groups.clear(); }

private:
    std::vector<std::unique_ptr<CGrupoMensajes>> m_Groups;
};
