#pragma once

// Helpers for the tests of the mask and text classes: XML text fixtures in, XML text out.

#include "App/XmlFixtureSupport.h"

#include "Modules/App/Model/TSerr.h"

#include <QString>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <utility>

namespace tsr::app::test {

using xmlfixture::ParsedXml;
using xmlfixture::Parse;

// Writes one object; `wrapper` names an element put around it (lists are read from their parent).
template <typename T>
QString Write(T const& object, TSerr& status, QString const& wrapper = QString())
{
    QString text;
    QXmlStreamWriter writer(&text);
    if (!wrapper.isEmpty())
        writer.writeStartElement(wrapper);
    status = object.WriteToXml(writer);
    if (!wrapper.isEmpty() && status == TSSuccess)
        writer.writeEndElement();
    return text;
}

// Writes a list inside `wrapper` (lists are read from their parent) and loads it into `target`;
// the write itself must succeed.
template <typename List>
TSerr RoundTripList(List const& source, List& target, QString const& wrapper)
{
    TSerr status = TSContentError;
    ParsedXml parsed = Parse(Write(source, status, wrapper));
    EXPECT_EQ(status, TSSuccess);
    return target.LoadFromXml(parsed.root);
}

// Expects `read` to throw XmlException with this status and message.
template <typename Read>
void ExpectXmlFailure(Read&& read, TSerr status, std::string const& message)
{
    xmlfixture::ExpectThrows(std::forward<Read>(read), message, status);
}

// Switches the C and C++ locales to one with a decimal comma for the scope; file values must
// not change with it.
class ScopedGermanLocale {
public:
    ScopedGermanLocale() : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        if (m_active)
            m_previousGlobal = std::locale::global(std::locale("de_DE.UTF-8"));
    }
    ~ScopedGermanLocale()
    {
        if (m_active)
            std::locale::global(m_previousGlobal);
        std::setlocale(LC_ALL, m_previous.c_str());
    }
    ScopedGermanLocale(ScopedGermanLocale const&) = delete;
    ScopedGermanLocale& operator=(ScopedGermanLocale const&) = delete;

private:
    std::string m_previous;
    std::locale m_previousGlobal;
    bool m_active = false;
};

} // namespace tsr::app::test
