/*
 * Checks how ExportSettings is written to and loaded from project XML: the defaults as exact text,
 * a round trip that keeps spaces and non-ASCII text, a path that fails to write, and a table of
 * edited documents showing which values loading rejects, which it takes unchecked and what each
 * field holds after a failed load.
 */
#include "Modules/App/Model/ExportSettings.h"

#include "App/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace tsr::app;
using xmltest::LoadItem;
using xmltest::WriteItem;

// Matches what RoundTripKeepsEveryField writes; LoadChecks edits copies of it by text replacement.
constexpr char kFullSettings[] =
    "<project><exportSettings><format>4</format><quality>85</quality>"
    "<path><![CDATA[/home/anna/Fotos Grüße]]></path><prefix><![CDATA[ pre ]]></prefix>"
    "<suffix><![CDATA[_x ]]></suffix><codecCollapsed>1</codecCollapsed>"
    "<selectionCollapsed>0</selectionCollapsed></exportSettings></project>";

TEST(ExportSettings, DefaultsAreWrittenAsStored)
{
    ExportSettings const settings;
    // Starts as a failure so the check shows that WriteItem set success itself.
    TSerr status = TSWriteError;
    EXPECT_EQ(WriteItem(settings, &status),
              QByteArray("<project><exportSettings><format>3</format><quality>100</quality>"
                         "<path><![CDATA[]]></path><prefix><![CDATA[]]></prefix><suffix><![CDATA[]]></suffix>"
                         "<codecCollapsed>0</codecCollapsed><selectionCollapsed>0</selectionCollapsed>"
                         "</exportSettings></project>"));
    EXPECT_EQ(status, TSSuccess);
}

TEST(ExportSettings, RoundTripKeepsEveryField)
{
    // ExportJPEG is written as 4; the last two flags become codecCollapsed 1 and
    // selectionCollapsed 0.
    ExportSettings const written(ExportJPEG, 85, L"/home/anna/Fotos Grüße", L" pre ", L"_x ", true, false);
    EXPECT_EQ(WriteItem(written), QByteArray(kFullSettings));

    ExportSettings read;
    EXPECT_EQ(LoadItem(read, WriteItem(written)), TSSuccess);
    EXPECT_EQ(read.Format(), ExportJPEG);
    EXPECT_EQ(read.Quality(), 85);
    EXPECT_EQ(read.Path(), L"/home/anna/Fotos Grüße");
    EXPECT_EQ(read.Prefix(), L" pre ");
    EXPECT_EQ(read.Suffix(), L"_x ");
    EXPECT_TRUE(read.IsCodecCollapsed());
    EXPECT_FALSE(read.IsSelectionCollapsed());
}

TEST(ExportSettings, WritingAPathXmlCannotHoldFails)
{
    ExportSettings settings;
    // 0x01 is a control character that XML 1.0 cannot represent, not even in CDATA.
    settings.SetPath(std::wstring(L"/tmp/a\x01"));
    // Starts as success so the check shows that WriteItem reported the failure.
    TSerr status = TSSuccess;
    WriteItem(settings, &status);
    EXPECT_EQ(status, TSWriteError);
}

struct LoadCase {
    char const* name;
    // Must occur in kFullSettings; every occurrence is replaced, so "exportSettings>" renames both
    // the opening and the closing tag.
    char const* from; // replaced in kFullSettings
    char const* to;
    TSerr status;
    std::function<void(ExportSettings const&)> check;
};

TEST(ExportSettings, LoadChecks)
{
    // Formats 5 and -1 are rejected and leave format and quality at the starting TIFF and 7, while
    // formats 0 and 1 and any quality load unchecked; a missing selectionCollapsed fails after the
    // earlier fields have loaded, and that flag keeps its starting true.
    std::vector<LoadCase> const cases = {
        {"format 5", "<format>4<", "<format>5<", TSContentError,
         [](ExportSettings const& s) {
             EXPECT_EQ(s.Format(), ExportTIFF);
             EXPECT_EQ(s.Quality(), 7);
         }},
        {"format -1", "<format>4<", "<format>-1<", TSContentError,
         [](ExportSettings const& s) { EXPECT_EQ(s.Format(), ExportTIFF); }},
        {"format 0", "<format>4<", "<format>0<", TSSuccess,
         [](ExportSettings const& s) { EXPECT_EQ(static_cast<int>(s.Format()), 0); }},
        {"format 1", "<format>4<", "<format>1<", TSSuccess,
         [](ExportSettings const& s) { EXPECT_EQ(static_cast<int>(s.Format()), 1); }},
        {"quality 250", "<quality>85<", "<quality>250<", TSSuccess,
         [](ExportSettings const& s) { EXPECT_EQ(s.Quality(), 250); }},
        {"quality -3", "<quality>85<", "<quality>-3<", TSSuccess,
         [](ExportSettings const& s) { EXPECT_EQ(s.Quality(), -3); }},
        {"no selectionCollapsed", "<selectionCollapsed>0</selectionCollapsed>", "", TSContentError,
         [](ExportSettings const& s) {
             EXPECT_EQ(s.Format(), ExportJPEG);
             EXPECT_EQ(s.Quality(), 85);
             EXPECT_EQ(s.Path(), L"/home/anna/Fotos Grüße");
             EXPECT_EQ(s.Prefix(), L" pre ");
             EXPECT_EQ(s.Suffix(), L"_x ");
             EXPECT_TRUE(s.IsCodecCollapsed());
             EXPECT_TRUE(s.IsSelectionCollapsed()); // its previous value
         }},
        {"codecCollapsed true", "<codecCollapsed>1<", "<codecCollapsed>true<", TSContentError, {}},
        {"no path", "<path><![CDATA[/home/anna/Fotos Grüße]]></path>", "", TSContentError,
         [](ExportSettings const& s) { EXPECT_EQ(s.Path(), L"old"); }},
        {"empty prefix", "<prefix><![CDATA[ pre ]]></prefix>", "<prefix/>", TSSuccess,
         [](ExportSettings const& s) { EXPECT_EQ(s.Prefix(), L""); }},
        {"no exportSettings", "exportSettings>", "other>", TSContentError,
         [](ExportSettings const& s) {
             EXPECT_EQ(s.Format(), ExportTIFF);
             EXPECT_EQ(s.Quality(), 7);
         }},
    };
    for (LoadCase const& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray xml(kFullSettings);
        // Stops the case if from no longer matches, which would otherwise test the unedited
        // document.
        ASSERT_TRUE(xml.contains(c.from));
        xml.replace(c.from, c.to);
        // Every starting value differs from kFullSettings, so a check can tell a loaded field from
        // a kept one.
        ExportSettings settings(ExportTIFF, 7, L"old", L"old", L"old", false, true);
        EXPECT_EQ(LoadItem(settings, xml), c.status);
        // A case without a check, such as codecCollapsed true, tests the status only.
        if (c.check)
            c.check(settings);
    }
}

} // namespace
