#include "Modules/App/Model/Project/ProjectFileLoader.h"

#include "App/ProjectTestSupport.h"

#include <QDomDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsr::app {
namespace {

using namespace projecttest;

class ProjectFileLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_default = DefaultDocument(QDir(m_folder.path()));
        ASSERT_FALSE(m_default.isEmpty());
    }

    QString Write(QByteArray const& bytes, QString const& name = QStringLiteral("p.tsr4"))
    {
        QString const path = m_folder.filePath(name);
        EXPECT_TRUE(WriteAll(path, bytes));
        return path;
    }

    // The default document with one piece of text replaced.
    QByteArray Edited(char const* from, char const* to) const
    {
        EXPECT_TRUE(m_default.contains(from)) << from;
        return QByteArray(m_default).replace(from, to);
    }

    QTemporaryDir m_folder;
    QByteArray m_default;
};

TEST_F(ProjectFileLoaderTest, SavedDefaultDocumentLoads)
{
    TSerr status = TSContentError;
    Project const project(Write(m_default), status);
    EXPECT_EQ(status, TSSuccess);
    EXPECT_EQ(project.FileFormat(), 4);
    EXPECT_EQ(project.CurrentToolset(), CanvasToolset);
    EXPECT_EQ(project.GetLayerManager()->Count(LayerTypeBackground), 1u);
}

TEST_F(ProjectFileLoaderTest, EachFailureGivesItsStatus)
{
    struct Case {
        char const* what;
        QByteArray bytes;
        TSerr status;
        int fileFormat;
    };
    std::vector<Case> const cases = {
        {"not XML", "this is <no xml", TSXmlNotWellFormed, 9999},
        {"empty file", "", TSXmlNotWellFormed, 9999},
        {"wrong root", "<?xml version=\"1.0\"?><document><fileFormat>4.0</fileFormat></document>", TSContentError, 9999},
        {"no fileFormat", Edited("<fileFormat><![CDATA[4.0]]></fileFormat>", ""), TSContentError, 9999},
        {"format 1.0", Edited("CDATA[4.0]", "CDATA[1.0]"), TSUnsupportedFileFormat, 1},
        {"format 3.0", Edited("CDATA[4.0]", "CDATA[3.0]"), TSUnsupportedFileFormat, 9999},
        {"empty format", Edited("[4.0]]>", "[]]>"), TSUnsupportedFileFormat, 9999},
        {"format with a space", Edited("[4.0]]>", "[4.0 ]]>"), TSUnsupportedFileFormat, 9999},
        {"toolset 11", Edited("<currentToolset>0<", "<currentToolset>11<"), TSContentError, 4},
        {"toolset -1", Edited("<currentToolset>0<", "<currentToolset>-1<"), TSContentError, 4},
        {"toolset not a number", Edited("<currentToolset>0<", "<currentToolset>one<"), TSContentError, 4},
        {"toolset with a leading space", Edited("<currentToolset>0<", "<currentToolset> 0<"), TSContentError, 4},
        {"toolset with a line break", Edited("<currentToolset>0<", "<currentToolset>0\n<"), TSContentError, 4},
        {"toolset missing", Edited("<currentToolset>0</currentToolset>", ""), TSContentError, 4},
        {"layer type 4", Edited("<currentLayerType>1<", "<currentLayerType>4<"), TSContentError, 4},
        {"toolset position 2", Edited("<toolsetPosition>1<", "<toolsetPosition>2<"), TSContentError, 4},
        {"toolset state 2", Edited("<toolsetState>0<", "<toolsetState>2<"), TSContentError, 4},
        {"thumbnail folder missing",
         Edited("<currentThumbnailFolder><![CDATA[]]></currentThumbnailFolder>", ""), TSContentError, 4},
        {"canvas missing", Edited("<canvas>", "<canvasX>").replace("</canvas>", "</canvasX>"), TSContentError, 4},
        {"layer list missing", Edited("<layerList ", "<layerListX ").replace("</layerList>", "</layerListX>"),
         TSContentError, 4},
    };
    for (Case const& c : cases) {
        TSerr status = TSSuccess;
        Project const project(Write(c.bytes), status);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(project.FileFormat(), c.fileFormat) << c.what;
    }

    TSerr status = TSSuccess;
    Project const missing(m_folder.filePath(QStringLiteral("absent.tsr4")), status);
    EXPECT_EQ(status, TSFileOpenError);
    Project const folder(m_folder.path(), status);
    EXPECT_EQ(status, TSFileOpenError);
}

TEST_F(ProjectFileLoaderTest, FailedLoadKeepsWhatItReadBefore)
{
    QByteArray document = Edited("<currentToolset>0<", "<currentToolset>11<");
    document.replace("<dpi>300</dpi>", "<dpi>96</dpi>").replace("<quality>100</quality>", "<quality>42</quality>");
    TSerr status = TSSuccess;
    Project const project(Write(document), status);
    ASSERT_EQ(status, TSContentError);
    EXPECT_EQ(project.GetCanvas()->DPI(), 96);
    EXPECT_EQ(project.GetExportSettings()->Quality(), 42);
    EXPECT_EQ(project.GetLayerManager()->Count(LayerTypeOverlay), 1u);
    EXPECT_EQ(project.CurrentToolset(), ImportToolset);
}

TEST_F(ProjectFileLoaderTest, ChildOrderDoesNotMatterAndTheFirstOfANameCounts)
{
    QDomDocument document;
    ASSERT_TRUE(document.setContent(m_default));
    QDomElement root = document.documentElement();
    // Reverse the children, then put a second, invalid currentToolset after the first one.
    std::vector<QDomNode> children;
    while (!root.firstChild().isNull())
        children.push_back(root.removeChild(root.firstChild()));
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        root.appendChild(*it);
    root.firstChildElement(QStringLiteral("currentToolset")).firstChild().setNodeValue(QStringLiteral("7"));
    QDomElement second = document.createElement(QStringLiteral("currentToolset"));
    second.appendChild(document.createTextNode(QStringLiteral("99")));
    root.appendChild(second);
    root.removeChild(root.firstChildElement(QStringLiteral("applicationVersion")));

    TSerr status = TSContentError;
    Project const project(Write(document.toByteArray(2)), status);
    EXPECT_EQ(status, TSSuccess);
    EXPECT_EQ(project.CurrentToolset(), EffectsToolset);
    EXPECT_EQ(project.GetCanvas()->Width(), 1200u);
    EXPECT_EQ(project.GetLayerManager()->LayerList()->CompositeOrder().size(), 2);
}

TEST_F(ProjectFileLoaderTest, DeeplyNestedDocumentIsRefusedBeforeParsing)
{
    // Parsing this one into a tree would take minutes.
    int const deep = 100000;
    QByteArray const nested = QByteArray("<a>").repeated(deep) + QByteArray("</a>").repeated(deep);
    TSerr status = TSSuccess;
    Project const refused(Write(Edited("</project>", nested + "</project>")), status);
    EXPECT_EQ(status, TSXmlNotWellFormed);

    // An unknown element nested far deeper than any project part is still only ignored.
    int const shallow = 200;
    QByteArray const ignored = QByteArray("<a>").repeated(shallow) + QByteArray("</a>").repeated(shallow);
    Project const loaded(Write(Edited("</project>", ignored + "</project>")), status);
    EXPECT_EQ(status, TSSuccess);
}

TEST_F(ProjectFileLoaderTest, PreviousVersionFileFailsWhileItCannotBeConverted)
{
    TSerr status = TSSuccess;
    Project const project(Write(Edited("CDATA[4.0]", "CDATA[2.0]")), status);
    EXPECT_EQ(status, TSUnsupportedFileFormat);
    EXPECT_EQ(project.FileFormat(), 2);
}

TEST_F(ProjectFileLoaderTest, ConvertedFileIsLoadedAndDeleted)
{
    QString const old = Write(Edited("CDATA[4.0]", "CDATA[2.0]"), QStringLiteral("old.tsr3"));
    struct Case {
        char const* what;
        QByteArray converted;
        TSerr status;
        int fileFormat;
    };
    // The last case declares the old format again: it must not be converted a second time.
    std::vector<Case> const cases = {
        {"good", Edited("<currentToolset>0<", "<currentToolset>6<"), TSSuccess, 4},
        {"bad value", Edited("<currentToolset>0<", "<currentToolset>11<"), TSContentError, 4},
        {"not XML", "<project>", TSXmlNotWellFormed, 2},
        {"old format again", Edited("CDATA[4.0]", "CDATA[2.0]"), TSUnsupportedFileFormat, 2},
    };
    for (Case const& c : cases) {
        int calls = 0;
        QString converted;
        ProjectFileLoader const loader([&](QString const& path) {
            ++calls;
            EXPECT_EQ(path, old);
            converted = m_folder.filePath(QStringLiteral("TS4_%1.tsr4").arg(calls));
            WriteAll(converted, c.converted);
            return converted;
        });
        Project project;
        EXPECT_EQ(loader.Load(project, old), c.status) << c.what;
        EXPECT_EQ(calls, 1) << c.what;
        EXPECT_EQ(project.FileFormat(), c.fileFormat) << c.what;
        EXPECT_FALSE(QFile::exists(converted)) << c.what;
        EXPECT_TRUE(QFile::exists(old)) << c.what;
        if (c.status == TSSuccess) {
            EXPECT_EQ(project.CurrentToolset(), LayersToolset);
        }
    }

    Project project;
    ProjectFileLoader const failing([](QString const&) { return QString(); });
    EXPECT_EQ(failing.Load(project, old), TSUnsupportedFileFormat);
    ProjectFileLoader const none(nullptr);
    EXPECT_EQ(none.Load(project, old), TSUnsupportedFileFormat);
}

} // namespace
} // namespace tsr::app
