/*
 * Checks how text items are drawn onto an export picture. Each test fills the foreground settings'
 * text list through AddText and renders with helper::RenderTextItems onto an opaque black 240 x
 * 140 picture with a 20-pixel border. It then measures the result with Drawn, the bounding box of
 * non-black pixels, or Brightest, the largest value of one channel. Fonts require a
 * QGuiApplication, so SetUp creates one on the offscreen platform, or skips the test when another
 * kind of application already exists. The cases cover anchoring and alignment, point size,
 * rotation, the source of the text, drawing order, disabled items, opacity and a null project.
 */
#include "Modules/App/Render/Steps/RenderTextItems.h"

#include "App/RenderStepTestSupport.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

// Fontconfig keeps what it parsed from its configuration until the process ends; the leak checker
// of the sanitizer build must not count that against the tests that first load the fonts.
extern "C" char const* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace tsr::app {
namespace {

using namespace steptest;

// Fonts need a GUI application; the test program has none of its own.
bool HaveGuiApplication()
{
    // The application is created once per process and never deleted, so later tests reuse it; argc
    // and argv are static because QGuiApplication keeps referring to them for its whole lifetime.
    if (QCoreApplication::instance() == nullptr) {
        // A platform set explicitly in the environment is respected; otherwise the offscreen one
        // lets the tests run without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "AppTests";
        static char* argv[] = {name, nullptr};
        static QGuiApplication* application = new QGuiApplication(argc, argv);
        (void)application;
    }
    // This is false when other code created a plain QCoreApplication first, in which case fonts
    // cannot be used and the test is skipped.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// This is the margin around the 200 x 100 area into which text positions are mapped;
// RenderTextItems receives it so that positions refer to the inner area.
constexpr int kBorder = 20;

// An export picture with an inner area of 200 x 100 inside its border, opaque black.
QImage ExportPicture()
{
    QImage picture(200 + 2 * kBorder, 100 + 2 * kBorder, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 0, 0, 255));
    return picture;
}

// The smallest rectangle holding every pixel that is not opaque black.
QRect Drawn(QImage const& picture)
{
    // The rectangle starts null, so a picture with nothing drawn yields an empty result, which the
    // tests use to detect that no text was rendered.
    QRect drawn;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != qRgba(0, 0, 0, 255))
                drawn |= QRect(x, y, 1, 1);
        }
    }
    return drawn;
}

// Returns the largest value of one colour channel over all pixels, such as qRed, and is used to
// tell which coloured item reached the picture.
int Brightest(QImage const& picture, int (*channel)(QRgb))
{
    int brightest = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            brightest = std::max(brightest, channel(picture.pixel(x, y)));
    }
    return brightest;
}

class RenderTextItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveGuiApplication())
            GTEST_SKIP() << "another kind of application object exists";
        project = MakeStepProject();
        // This points into the project's foreground settings, so items added or cleared here are
        // exactly what the renderer finds.
        texts = &ForegroundSettingsOf(*project)->TextItems();
    }

    std::shared_ptr<TextItem> AddText(QString const& text, QPointF const& position,
                                      TextAlignmentMethod alignment = TextAlignLeft, int size = 20)
    {
        auto item = std::make_shared<TextItem>();
        // The item stores its text as Base64 of the UTF-8 bytes, so non-ASCII characters survive.
        item->SetTextString(text.toUtf8().toBase64());
        item->SetFontName(QStringLiteral("DejaVu Sans"));
        item->SetFontSize(size);
        item->SetPosition(position);
        item->SetTextAlignment(alignment);
        texts->Add(item);
        return item;
    }

    // Each call starts from a fresh black picture, so two renders can be compared with ==.
    QImage Render(QUuid const& foregroundId = kForegroundId)
    {
        QImage picture = ExportPicture();
        helper::RenderTextItems(project, picture, kBorder, foregroundId);
        return picture;
    }

    std::shared_ptr<Project> project;
    TextList* texts = nullptr;
};

TEST_F(RenderTextItemsTest, TextBlocksHangFromTheirAnchorsInsideTheBorder)
{
    // Positions run from -1 to 1 across the inner area: x maps to 20 + (x + 1) / 2 * 200 and y to
    // 20 + (y + 1) / 2 * 100; for (0.5, -0.5) that gives 20 + 150 = 170 and 20 + 25 = 45.
    struct Case {
        char const* name;
        QPointF position;
        TextAlignmentMethod alignment;
        QPoint anchor;
    } const cases[] = {
        {"top-left corner, left", QPointF(-1, -1), TextAlignLeft, QPoint(20, 20)},
        {"half way, left", QPointF(0.5, -0.5), TextAlignLeft, QPoint(170, 45)},
        {"centre, centred", QPointF(0, 0), TextAlignCentre, QPoint(120, 70)},
        {"right edge, right", QPointF(1, 0), TextAlignRight, QPoint(220, 70)},
    };
    for (Case const& c : cases) {
        texts->Clear();
        AddText(QStringLiteral("HIH"), c.position, c.alignment);
        QRect const drawn = Drawn(Render());
        ASSERT_FALSE(drawn.isEmpty()) << c.name;
        // Glyph pixels begin some way under the top of the text block, so only a band from one
        // pixel above the anchor to 12 below it is required.
        EXPECT_GE(drawn.top(), c.anchor.y() - 1) << c.name << ": the block's top lies on the anchor";
        EXPECT_LE(drawn.top(), c.anchor.y() + 12) << c.name;
        // Left alignment pins the left edge of the drawn pixels to the anchor's x, right alignment
        // the right edge, and centring their middle; the small one-sided margins allow for side
        // bearings and antialiasing.
        switch (c.alignment) {
        case TextAlignLeft:
            EXPECT_GE(drawn.left(), c.anchor.x() - 1) << c.name;
            EXPECT_LE(drawn.left(), c.anchor.x() + 5) << c.name;
            break;
        case TextAlignRight:
            EXPECT_LE(drawn.right(), c.anchor.x() + 1) << c.name;
            EXPECT_GE(drawn.right(), c.anchor.x() - 5) << c.name;
            break;
        default:
            EXPECT_NEAR(drawn.center().x(), c.anchor.x(), 3) << c.name;
            break;
        }
    }
}

TEST_F(RenderTextItemsTest, PointSizeIsAPixelWhateverTheScreen)
{
    AddText(QStringLiteral("H"), QPointF(-0.5, -0.5), TextAlignLeft, 40);
    QImage const picture = Render();
    // 2835 dots per metre is 72 per inch, the resolution at which one point equals one pixel.
    EXPECT_EQ(picture.dotsPerMeterX(), 2835);
    EXPECT_EQ(picture.dotsPerMeterY(), 2835);
    // A capital is about three quarters of the size: 29 pixels at 72 dots an inch, 39 at 96.
    int const height = Drawn(picture).height();
    // The range from 24 to 34 accepts the 29-pixel capital of 72 dots an inch and rejects the 39
    // pixels that 96 would give.
    EXPECT_GE(height, 24);
    EXPECT_LE(height, 34);
}

TEST_F(RenderTextItemsTest, RotationTurnsTheBlockAboutItsAnchor)
{
    // (0.4, 0.4) maps to x = 20 + 0.7 * 200 = 160 and y = 20 + 0.7 * 100 = 90.
    auto const item = AddText(QStringLiteral("HIH"), QPointF(0.4, 0.4), TextAlignRight);
    item->SetAngle(90.0);
    QRect const drawn = Drawn(Render());
    // The anchor (160, 90) stays the block's top-right corner: turned, the text lies left of and above it.
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_LE(drawn.right(), 161);
    EXPECT_LE(drawn.bottom(), 91);
    // After a 90-degree turn the length of the block runs upwards, so its top lies more than 20
    // pixels above the anchor.
    EXPECT_LT(drawn.top(), 90 - 20);
}

TEST_F(RenderTextItemsTest, TextComesFromTheItemOrTheForegroundsPath)
{
    // The foreground is fetched so that its path can be changed later in the test.
    auto const foreground = project->GetLayerManager()->GetForeground(kForegroundId);
    ASSERT_NE(foreground, nullptr);
    // Renders a single item at the top-left corner with the given source of text; the text
    // argument matters only for custom text.
    auto const rendered = [&](TextUseOption option, QString const& text, QUuid const& id) {
        texts->Clear();
        AddText(text, QPointF(-1, -1))->SetUseOption(option);
        return Render(id);
    };
    // These equalities hold only if the foreground's path is /shoot/IMG_0042.JPG: file-name mode
    // draws its last component and full-path mode the whole path.
    QImage const fileName = rendered(TextUseFileName, QString(), kForegroundId);
    EXPECT_FALSE(Drawn(fileName).isEmpty());
    EXPECT_EQ(fileName, rendered(TextUseCustomText, QStringLiteral("IMG_0042.JPG"), kForegroundId));
    EXPECT_EQ(rendered(TextUseFullPath, QString(), kForegroundId),
              rendered(TextUseCustomText, QStringLiteral("/shoot/IMG_0042.JPG"), kForegroundId));

    // Three characters, the last two outside ASCII, through Base64 of their UTF-8 bytes.
    QString const accented = QStringLiteral("a\u00e9\u20ac");
    // The path is set to the same three characters, so full-path mode must give the same glyphs as
    // custom text decoded from Base64.
    foreground->SetPath(accented);
    QImage const custom = rendered(TextUseCustomText, accented, kForegroundId);
    EXPECT_FALSE(Drawn(custom).isEmpty());
    EXPECT_EQ(custom, rendered(TextUseFullPath, QString(), kForegroundId));

    // Without the foreground the path gives no text.
    EXPECT_TRUE(Drawn(rendered(TextUseFileName, QString(), QUuid())).isEmpty());
    EXPECT_TRUE(Drawn(rendered(TextUseFullPath, QString(), StepId(99))).isEmpty());
}

TEST_F(RenderTextItemsTest, LaterItemsDrawOverEarlierOnesAndDisabledOnesAreSkipped)
{
    // All three items share the centre anchor; the disabled green one is larger, so any part of it
    // that was drawn would show outside the others.
    AddText(QStringLiteral("HHH"), QPointF(0, 0), TextAlignCentre)->SetFontColor(QColor(255, 0, 0));
    auto const skipped = AddText(QStringLiteral("HHHHHH"), QPointF(0, 0), TextAlignCentre, 30);
    skipped->SetFontColor(QColor(0, 255, 0));
    skipped->SetEnabled(false);
    AddText(QStringLiteral("HHH"), QPointF(0, 0), TextAlignCentre)->SetFontColor(QColor(0, 0, 255));
    QImage const picture = Render();
    // The absence of any green proves the disabled item was skipped; strong blue proves the last
    // item was drawn on top.
    EXPECT_EQ(Brightest(picture, qGreen), 0);
    EXPECT_GE(Brightest(picture, qBlue), 250);
    // Only the antialiased edges may let the red item show.
    int red = 0;
    // The blue item covers the red one exactly, so only the faint antialiased edges may keep some
    // red, never a value above 128.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            red += qRed(picture.pixel(x, y)) > 128 ? 1 : 0;
    }
    EXPECT_EQ(red, 0);
}

TEST_F(RenderTextItemsTest, OpacityScalesTheCoverage)
{
    AddText(QStringLiteral("HHH"), QPointF(0, 0), TextAlignCentre, 30)->SetOpacity(0.5);
    // Half opacity halves the red of fully covered pixels: 255 * 0.5 is about 128.
    EXPECT_NEAR(Brightest(Render(), qRed), 128, 2);

    texts->Clear();
    // An opacity above 1 still gives a red of exactly 255, neither more coverage nor a wrapped
    // value.
    AddText(QStringLiteral("HHH"), QPointF(0, 0), TextAlignCentre, 30)->SetOpacity(7.0); // from a file
    EXPECT_EQ(Brightest(Render(), qRed), 255);
}

TEST_F(RenderTextItemsTest, NoEnabledItemsLeaveThePictureAlone)
{
    AddText(QStringLiteral("HHH"), QPointF(0, 0))->SetEnabled(false);
    QImage const picture = Render();
    EXPECT_EQ(picture, ExportPicture());
    QImage untouched = ExportPicture();
    // A null project is accepted and leaves every pixel unchanged.
    helper::RenderTextItems(nullptr, untouched, kBorder, kForegroundId);
    EXPECT_EQ(untouched, ExportPicture());
}

} // namespace
} // namespace tsr::app
