#pragma once

// Helpers for the tests of the render items: XML text fixtures in, XML text out, and a small
// real engine to queue items on.

#include "App/XmlFixtureSupport.h"

#include "Modules/App/Model/TSerr.h"

#include "KvCommon/KvLookupTables.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageKeyer.h"
#include "KvImageEngine/Core/KvImageProcessor.h"

#include <QString>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tsr::app::itemtest {

using xmlfixture::ParsedXml;
using xmlfixture::Parse;
using xmlfixture::ExpectThrows;

// The text one WriteToXml call produces, with its status.
template <typename T>
QString Write(T const& object, TSerr* status = nullptr)
{
    QString text;
    QXmlStreamWriter writer(&text);
    TSerr const result = object.WriteToXml(writer);
    if (status)
        *status = result;
    return text;
}

// Loads an item from the fixture's root element (the item's own element).
template <typename T>
TSerr Load(T& item, QString const& xml)
{
    ParsedXml parsed = Parse(xml);
    return item.LoadFromXml(parsed.root);
}

// Expects item.ReadXml on the fixture to throw XmlException with this status and message.
template <typename T>
void ExpectReadFailure(T& item, QString const& xml, std::string const& message, TSerr status = TSContentError)
{
    ParsedXml parsed = Parse(xml);
    ExpectThrows([&] { item.ReadXml(parsed.root); }, message, status);
}

inline kvn::KvLookupTables& Tables()
{
    static kvn::KvLookupTables tables(true);
    return tables;
}

// An odd-sized picture with every byte varying, alpha included, so that a wrong argument shows in
// the output of most operations.
inline std::shared_ptr<kvn::image::KvImage8> TestPicture(unsigned int width = 13, unsigned int height = 9)
{
    auto image = std::make_shared<kvn::image::KvImage8>(width, height, kvn::image::KvChannelOrderBGRA, true);
    for (unsigned int y = 0; y < height; ++y) {
        unsigned char* row = image->ScanLine(y);
        for (unsigned int x = 0; x < width; ++x) {
            row[4 * x + 0] = static_cast<unsigned char>(40 + 13 * x + 7 * y);
            row[4 * x + 1] = static_cast<unsigned char>(200 - 11 * y + 3 * x);
            row[4 * x + 2] = static_cast<unsigned char>(90 + 17 * ((x + y) % 5));
            row[4 * x + 3] = static_cast<unsigned char>(((x / 3 + y / 2) % 2) ? 255 : 20 * x);
        }
    }
    return image;
}

inline std::vector<unsigned char> Pixels(kvn::image::KvImage8 const& image)
{
    return std::vector<unsigned char>(image.Buffer(), image.Buffer() + image.BufferByteSize());
}

// An engine over a copy of the test picture; Result() renders the queue and returns the pixels.
template <typename Engine>
class EngineRun {
public:
    explicit EngineRun(kvn::image::KvDownsampleFactor factor = kvn::image::KvDownsampleNone,
                       unsigned int width = 13, unsigned int height = 9)
        : m_source(TestPicture(width, height))
        , m_destination(std::make_shared<kvn::image::KvImage8>(width, height, kvn::image::KvChannelOrderBGRA, true))
        , m_engine(m_source, m_destination, Tables(), factor)
    {
    }

    Engine& operator*() { return m_engine; }
    Engine* operator->() { return &m_engine; }

    std::vector<unsigned char> Result()
    {
        EXPECT_EQ(m_engine.Render(), 0);
        return Pixels(*m_destination);
    }

private:
    std::shared_ptr<kvn::image::KvImage8> m_source;
    std::shared_ptr<kvn::image::KvImage8> m_destination;
    Engine m_engine;
};

using KeyerRun = EngineRun<kvn::image::KvImageKeyer>;
using ProcessorRun = EngineRun<kvn::image::KvImageProcessor>;

} // namespace tsr::app::itemtest
