#include "setup/model/CMonitorItem.h"

#include "platform/win/text.h"
#include "setup/model/CVariable.h"

void CMonitorItem::Set(const std::string& mnemonic, CItemRegulador* item, int32_t kind, int32_t axis)
{
    m_Mnemonic = mnemonic;
    m_Item = item;
    m_Kind = kind;
    m_Axis = axis;
}

std::string CMonitorItem::FormatValue(const std::string& rawText) const
{
    std::string text = win::Trim(rawText);
    if (m_Kind != kConvertedKind)
        return text;
    if (!m_Item)
        return {};
    if (const auto* variable = dynamic_cast<const CVariable*>(m_Item))
        return variable->GetValueText(text, true);
    return text;
}
