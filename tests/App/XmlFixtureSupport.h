#pragma once

// XML fixtures for the model tests: text parsed into a document, and the expectation that a reader
// throws XmlException with a given status and message.

#include "Modules/App/Model/TSerr.h"
#include "Modules/App/Model/XmlException.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tsr::app::xmlfixture {

// A parsed fixture; the document keeps the element alive.
struct ParsedXml {
    QDomDocument document;
    QDomElement root;
};

inline ParsedXml Parse(QString const& xml)
{
    ParsedXml parsed;
    QString error;
    EXPECT_TRUE(parsed.document.setContent(xml, &error)) << error.toStdString() << "\n" << xml.toStdString();
    parsed.root = parsed.document.documentElement();
    return parsed;
}

// Expects read() to throw XmlException with this status and message.
template <typename Read>
void ExpectThrows(Read&& read, std::string const& message, TSerr status = TSContentError)
{
    try {
        std::forward<Read>(read)();
        ADD_FAILURE() << "no XmlException; expected: " << message;
    } catch (XmlException const& e) {
        EXPECT_EQ(e.Status(), status) << e.Message();
        EXPECT_EQ(e.Message(), message);
    }
}

} // namespace tsr::app::xmlfixture
