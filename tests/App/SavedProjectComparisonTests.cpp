/*
 * Checks Project::IsEqualToSavedProject, which tells whether a project matches a saved file or,
 * for an empty path, a new default project. Preferences of the view and of the export output must
 * not count, while content must. A file that cannot be read, a temporary folder that cannot be
 * used and a project that cannot be written all answer not equal. Compare points TMPDIR at a
 * folder of its own for the duration of the call and then requires that folder to be empty, so the
 * comparison must remove its temporary files. Saved writes the project to one fixed file, which
 * each call overwrites.
 */
#include "Modules/App/Model/Project/SavedProjectComparison.h"

#include "App/ProjectTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tsr::app {
namespace {

using namespace projecttest;

// Points the system's temporary folder somewhere else while alive.
class TemporaryFolder {
public:
    // Records whether TMPDIR was set and its value, so that the destructor puts the environment
    // back exactly, unsetting the variable when it had been absent.
    explicit TemporaryFolder(QString const& path)
        : m_had(qEnvironmentVariableIsSet("TMPDIR"))
        , m_previous(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TemporaryFolder()
    {
        if (m_had)
            qputenv("TMPDIR", m_previous);
        else
            qunsetenv("TMPDIR");
    }

private:
    bool m_had;
    QByteArray m_previous;
};

// One edit to try: apply makes the edit, and holds reports whether it is still in place after the
// comparison; holds is nullptr where that is not checked.
struct Change {
    char const* what;
    std::function<void(Project&)> apply;
    std::function<bool(Project const&)> holds;
};

class SavedProjectComparisonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_temporary.isValid());
    }

    QString Saved(Project const& project)
    {
        QString const path = m_folder.filePath(QStringLiteral("saved.tsr4"));
        // EXPECT is used rather than ASSERT because a fatal gtest assertion cannot appear in a
        // function that returns a value.
        EXPECT_EQ(project.SaveToXml(path, QStringLiteral("4.0.0000"), QStringLiteral("4.0")), TSSuccess);
        return path;
    }

    // Compares with the temporary files in a folder of their own, which must be empty again
    // afterwards.
    bool Compare(Project const& project, QString const& savedPath)
    {
        TemporaryFolder const redirect(m_temporary.path());
        bool const equal = project.IsEqualToSavedProject(savedPath);
        // This is checked after every comparison, so a leftover temporary file fails the test that
        // made it.
        EXPECT_TRUE(QDir(m_temporary.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        return equal;
    }

    QTemporaryDir m_folder;
    QTemporaryDir m_temporary;
};

TEST_F(SavedProjectComparisonTest, UnchangedProjectsCompareEqual)
{
    std::shared_ptr<Project> const fresh = DefaultProject();
    // An empty path compares against a new default project, so an untouched default project is
    // equal to it.
    EXPECT_TRUE(Compare(*fresh, QString()));

    std::shared_ptr<Project> const edited = DefaultProject();
    Enrich(*edited);
    QString const path = Saved(*edited);
    EXPECT_TRUE(Compare(*edited, path));
    // The enriched project matches its own saved file but no longer matches a default project.
    EXPECT_FALSE(Compare(*edited, QString()));

    // The version that saved the file makes no difference.
    ASSERT_EQ(edited->SaveToXml(path, QStringLiteral("3.9.1234"), QStringLiteral("4.0")), TSSuccess);
    EXPECT_TRUE(Compare(*edited, path));
}

TEST_F(SavedProjectComparisonTest, ViewAndOutputPreferencesNeverCount)
{
    // Each entry changes a preference of the view or of the output; section 12 is cast from a
    // number with no named section and must be ignored and kept like the rest.
    std::vector<Change> const changes = {
        {"canvas scale", [](Project& p) { p.GetCanvas()->SetScale(0.25f); },
         [](Project const& p) { return p.GetCanvas()->Scale() == 0.25f; }},
        {"toolbox section", [](Project& p) { p.SetCurrentToolset(TextToolset); },
         [](Project const& p) { return p.CurrentToolset() == TextToolset; }},
        {"out-of-range section", [](Project& p) { p.SetCurrentToolset(ToolsetSections(12)); },
         [](Project const& p) { return p.CurrentToolset() == 12; }},
        {"layer type", [](Project& p) { p.SetCurrentLayerType(LayerTypeOverlay); },
         [](Project const& p) { return p.CurrentLayerType() == LayerTypeOverlay; }},
        {"toolset state", [](Project& p) { p.SetToolsetState(ToolsetMinimised); },
         [](Project const& p) { return p.ToolsetState() == ToolsetMinimised; }},
        {"toolset position", [](Project& p) { p.SetToolsetPosition(ToolsetLeft); },
         [](Project const& p) { return p.ToolsetPosition() == ToolsetLeft; }},
        {"export format", [](Project& p) { p.GetExportSettings()->SetFormat(ExportTIFF); },
         [](Project const& p) { return p.GetExportSettings()->Format() == ExportTIFF; }},
        {"export quality", [](Project& p) { p.GetExportSettings()->SetQuality(12); },
         [](Project const& p) { return p.GetExportSettings()->Quality() == 12; }},
        {"actual size", [](Project& p) { p.GetCanvas()->SetActualDimensions(10, 20); },
         [](Project const& p) { return p.GetCanvas()->ActualWidth() == 10 && p.GetCanvas()->ActualHeight() == 20; }},
        {"size", [](Project& p) { p.GetCanvas()->SetDimensions(30, 40); },
         [](Project const& p) { return p.GetCanvas()->Width() == 30 && p.GetCanvas()->Height() == 40; }},
        {"orientation", [](Project& p) { p.GetCanvas()->SetOrientation(CanvasLandscape); },
         [](Project const& p) { return p.GetCanvas()->Orientation() == CanvasLandscape; }},
        {"resolution", [](Project& p) { p.GetCanvas()->SetDPI(72); },
         [](Project const& p) { return p.GetCanvas()->DPI() == 72; }},
        {"card printing", [](Project& p) { p.GetCanvas()->SetPrintAsCard(true); },
         [](Project const& p) { return p.GetCanvas()->PrintAsCard(); }},
        {"page size", [](Project& p) { p.GetCanvas()->SetPrinterPageSize(PrinterPageSize(0)); },
         [](Project const& p) { return p.GetCanvas()->PrinterPageSize() == 0; }},
    };
    std::shared_ptr<Project> const saved = DefaultProject();
    Enrich(*saved);
    QString const path = Saved(*saved);
    for (Change const& change : changes) {
        for (QString const& against : {QString(), path}) {
            // The status starts at an error value, so the assertion proves that the constructor
            // reported success.
            TSerr status = TSContentError;
            // Each change is tried both against a default project, with an empty path, and against
            // the saved enriched file, and the project to change is built from the same source.
            auto const project = against.isEmpty() ? std::make_shared<Project>(status)
                                                   : std::make_shared<Project>(against, status);
            ASSERT_EQ(status, TSSuccess);
            change.apply(*project);
            EXPECT_TRUE(Compare(*project, against)) << change.what;
            // holds confirms that the comparison left the changed preference in place instead of
            // losing it.
            EXPECT_TRUE(change.holds(*project)) << change.what;
        }
    }
}

TEST_F(SavedProjectComparisonTest, ContentChangesCount)
{
    // Each change makes the project differ from a default one; after saving, the project must
    // match its own file again.
    std::vector<Change> const changes = {
        {"canvas colour", [](Project& p) { p.GetCanvas()->SetCanvasColor(QColor(1, 2, 3)); }, nullptr},
        {"canvas colour use", [](Project& p) { p.GetCanvas()->SetUseCanvasColor(true); }, nullptr},
        {"canvas position", [](Project& p) { p.GetCanvas()->SetPosition(1, 0); }, nullptr},
        {"dimension type", [](Project& p) { p.GetCanvas()->SetDimensionType(CanvasDimensionBackground); }, nullptr},
        {"export prefix", [](Project& p) { p.GetExportSettings()->SetPrefix(L"x"); }, nullptr},
        {"export panel", [](Project& p) { p.GetExportSettings()->SetCodecCollapsed(false); }, nullptr},
        {"thumbnail folder", [](Project& p) { p.SetCurrentThumbnailFolder(QStringLiteral("t")); }, nullptr},
        {"layer", [](Project& p) { p.GetLayerManager()->GetBackground()->SetPath(QStringLiteral("/b.jpg")); },
         nullptr},
        {"item parameter",
         [](Project& p) { BlurItem(p.GetLayerManager()->GetForegroundSettings()->Filters())->SetRadius(0.5); },
         nullptr},
        {"foreground",
         [](Project& p) {
             // Adding a foreground layer changes the layer list itself.
             p.GetLayerManager()->AddForegroundLayer(
                 std::make_shared<ForegroundImageLayer>(QStringLiteral("f"), QStringLiteral("/f.jpg")));
         },
         nullptr},
    };
    for (Change const& change : changes) {
        std::shared_ptr<Project> const project = DefaultProject();
        change.apply(*project);
        EXPECT_FALSE(Compare(*project, QString())) << change.what;
        QString const path = Saved(*project);
        EXPECT_TRUE(Compare(*project, path)) << change.what;
    }
}

TEST_F(SavedProjectComparisonTest, SavedFileThatNoLongerLoadsDiffers)
{
    std::shared_ptr<Project> const project = DefaultProject();
    // A path with no file behind it and a file holding only an unclosed element both count as
    // different.
    EXPECT_FALSE(Compare(*project, m_folder.filePath(QStringLiteral("gone.tsr4"))));
    QString const path = m_folder.filePath(QStringLiteral("broken.tsr4"));
    ASSERT_TRUE(WriteAll(path, "<project>"));
    EXPECT_FALSE(Compare(*project, path));
}

TEST_F(SavedProjectComparisonTest, UnwritableTemporaryFolderAnswersNotEqual)
{
    std::shared_ptr<Project> const project = DefaultProject();
    project->GetCanvas()->SetScale(2.0f);
    project->SetCurrentToolset(KeyToolset);
    // TMPDIR names a folder that does not exist, so the comparison's temporary files cannot be
    // created.
    TemporaryFolder const redirect(m_folder.filePath(QStringLiteral("absent")));
    // Scale 2.0 and KeyToolset are view settings; they must come through the failed comparison
    // unchanged.
    EXPECT_FALSE(project->IsEqualToSavedProject(QString()));
    EXPECT_EQ(project->GetCanvas()->Scale(), 2.0f);
    EXPECT_EQ(project->CurrentToolset(), KeyToolset);
}

TEST_F(SavedProjectComparisonTest, ProjectThatCannotBeWrittenDiffers)
{
    std::shared_ptr<Project> const project = DefaultProject();
    // U+0001 may not appear in XML 1.0 text, so the project cannot be written for the comparison;
    // the answer is not equal, and the folder name stays as it was set.
    project->SetCurrentThumbnailFolder(QStringLiteral("bad\u0001"));
    EXPECT_FALSE(Compare(*project, QString()));
    EXPECT_EQ(project->CurrentThumbnailFolder(), QStringLiteral("bad\u0001"));
}

} // namespace
} // namespace tsr::app
