// The video frame of the image dialog: its buttons, slider and label against a recording player,
// and the real media player on a short video of ours inside Insert > Video.
#include "ImageDialogTesting.h"

#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"
#include "dialogs/element/frmSource.h"
#include "dialogs/media/VideoFrame.h"
#include "dialogs/media/VideoPlayer.h"
#include "dialogs/media/VideoSurface.h"
#include "dialogs/media/frmElementImage.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/frmMDIMain.h"
#include "support/TestEnvironment.h"
#include "support/ToolPrinting.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;
using ImageDialogTesting::whenShown;
using TamselCore::ToolOf;
using TamselDialogs::frmElementImage;
using TamselDialogs::VideoFrame;
using TamselDialogs::VideoPlayer;

namespace {

// A player that records what it is told and reports what the test sets.
class RecordingPlayer : public VideoPlayer {
public:
    // The widget is a member, so the pointer handed out is good only while this player lives.
    QWidget* display() override { return &m_display; }
    qint32 ImageSourceWidth() const override { return 320; }
    qint32 ImageSourceHeight() const override { return 240; }
    // Opening is recorded with the path and has no other effect: state, duration and position stay
    // as the test set them, and no signal follows.
    void setFileName(const QString& path) override { calls << QStringLiteral("open ") + path; }
    QString FileName() const override { return {}; }
    void waitUntilOpened(int) override {}
    double Duration() const override { return duration; }
    double CurrentPosition() const override { return position; }
    // The number is written in its shortest form, so a seek to 1.0 is recorded as "seek 1". The
    // position moves too, so a later CurrentPosition() returns the new value.
    void setCurrentPosition(double seconds) override {
        calls << QStringLiteral("seek %1").arg(seconds);
        position = seconds;
    }
    qint32 CurrentState() const override { return state; }
    void setVolume(qint32 volume) override { calls << QStringLiteral("volume %1").arg(volume); }
    void setDisplayMode(qint32) override {}
    // Running and pausing leave the state alone. A test that needs a playing or paused player sets
    // the state itself or emits StateChange.
    void Run() override { calls << QStringLiteral("run"); }
    void Pause() override { calls << QStringLiteral("pause"); }
    // A stopped player reports its new position at once.
    void Stop() override {
        calls << QStringLiteral("stop");
        // The position is already 0 when the signal goes out, so a slot that asks for
        // CurrentPosition() gets the new value; the old one survives only as the signal's first
        // argument.
        const double old = position;
        position = 0;
        emit PositionChange(old, 0);
    }

    // Commands in the order they arrived. Queries and setDisplayMode() leave no entry, so a
    // comparison with an exact list also proves that no other recorded command was sent.
    QStringList calls;
    // The tests use 0 for stopped, 1 for paused and 2 for playing; -1 stands until a test sets one
    // of them.
    qint32 state = -1;
    double duration = 0;
    double position = 0;

private:
    QWidget m_display;
};

// Runs a VideoFrame without media playback. Each frame built during a test gets its player from
// the factory set here, and the fixture keeps a plain pointer to the newest one so that the test
// can set its values, emit its signals and read its calls.
class VideoFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        VideoFrame::SetPlayerFactory([this] {
            // The address is taken before ownership leaves with the return value; after that line
            // the fixture only observes the player.
            auto made = std::make_unique<RecordingPlayer>();
            player = made.get();
            return made;
        });
    }
    // The factory is shared by the whole class and captures this fixture, so it must not outlive
    // the test.
    void TearDown() override { VideoFrame::SetPlayerFactory({}); }

    // Null until a frame has been built, and replaced by each further frame. Build the frame
    // first, then use the pointer, and only while that frame exists.
    RecordingPlayer* player = nullptr;
};

// Each case starts on a new frame whose player has a file of 12.34 seconds (or none), acts,
// and looks at what reached the player and what the frame shows.
TEST_F(VideoFrameTest, ButtonsSliderAndPlayerEvents) {
    using Act = std::function<void(VideoFrame&, RecordingPlayer&)>;
    struct Case {
        const char* name;
        // False skips MarkLoaded(), which is what turns the controls on.
        bool loaded;
        Act act;
        QStringList calls;
        // Play and Pause take turns: one is visible while the other is hidden.
        bool playShown;
        // Two forms occur: a timer tick writes "5.3 seconds.", while a position change writes the
        // bare number, as in "12.5".
        const char* label;
        // Maximum and value of the slider are in tenths of a second: 12.34 seconds give 123.
        int sliderMax;
        int sliderValue;
    };
    // A real mouse click goes through the widget's event handling, so a hidden or disabled button
    // would not pass the case by accident.
    const auto click = [](QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); };
    const Case cases[] = {
        {"nothing loaded", false, [](VideoFrame&, RecordingPlayer&) {}, {}, true, "00:00", 0, 0},
        {"loaded: slider gets the length",
         true,
         [](VideoFrame&, RecordingPlayer&) {},
         {},
         true,
         "00:00",
         123,
         0},
        {"play",
         true,
         [&](VideoFrame& f, RecordingPlayer&) { click(f.cmdVideoPlay); },
         {"run"},
         false,
         "00:00",
         123,
         0},
        {"pause",
         true,
         [&](VideoFrame& f, RecordingPlayer&) {
             // Pause is hidden until Play has been clicked, hence the two steps.
             click(f.cmdVideoPlay);
             click(f.cmdVideoPause);
         },
         {"run", "pause"},
         true,
         "00:00",
         123,
         0},
        {"timer",
         true,
         [](VideoFrame&, RecordingPlayer& p) {
             // The tick carries no position, so the frame asks the player for it: 5.26 seconds are
             // 52.6 tenths, rounded to 53 for the slider and shown as 5.3.
             p.position = 5.26;
             emit p.Timer();
         },
         {},
         true,
         "5.3 seconds.",
         123,
         53},
        {"stop keeps the label",
         true,
         [&](VideoFrame& f, RecordingPlayer& p) {
             click(f.cmdVideoPlay);
             // Run() does not change the recorded state, so playing is set by hand. Stop() then
             // reports a move from 5.26 to 0, yet the label and the slider must stay at 5.3 and
             // 53.
             p.state = 2;
             p.position = 5.26;
             emit p.Timer();
             click(f.cmdVideoStop);
         },
         {"run", "stop"},
         true,
         "5.3 seconds.",
         123,
         53},
        {"position change",
         true,
         [](VideoFrame&, RecordingPlayer& p) { emit p.PositionChange(0, 12.5); },
         {},
         true,
         "12.5",
         123,
         0},
        {"end of playing shows play",
         true,
         [&](VideoFrame& f, RecordingPlayer& p) {
             // Play is clicked first so that Pause is showing; the return of Play can then come
             // only from the signal, whose arguments are the old and the new state.
             click(f.cmdVideoPlay);
             emit p.StateChange(2, 0);
         },
         {"run"},
         true,
         "00:00",
         123,
         0},
        {"paused to stopped shows play",
         true,
         [&](VideoFrame& f, RecordingPlayer& p) {
             click(f.cmdVideoPlay);
             emit p.StateChange(1, 0);
         },
         {"run"},
         true,
         "00:00",
         123,
         0},
        {"stopped to running keeps pause",
         true,
         [&](VideoFrame& f, RecordingPlayer& p) {
             // The counterpart of the two cases above: a change into playing must not bring Play
             // back.
             click(f.cmdVideoPlay);
             emit p.StateChange(0, 2);
         },
         {"run"},
         false,
         "00:00",
         123,
         0},
        {"mute while loaded",
         true,
         [&](VideoFrame& f, RecordingPlayer&) {
             // The first click ticks the box and sends -5000, the second clears it and sends 0.
             click(f.chkMuteAudio);
             click(f.chkMuteAudio);
         },
         {"volume -5000", "volume 0"},
         true,
         "00:00",
         123,
         0},
        {"slider: press pauses, release seeks and plays",
         true,
         [](VideoFrame& f, RecordingPlayer&) {
             // The handle is at 0, so a point near the right edge hits the groove. One page is 10
             // tenths, which explains the value 10, the label "1.0 seconds." and the call "seek
             // 1".
             QSlider* slider = f.sldPlayTime;
             // A press on the groove moves the slider by a page (a second).
             const QPoint end(slider->width() - 2, slider->height() / 2);
             // Press and release are sent separately because the frame answers each one: the press
             // pauses, the release seeks and runs.
             QTest::mousePress(slider, Qt::LeftButton, {}, end);
             QTest::mouseRelease(slider, Qt::LeftButton, {}, end);
         },
         {"pause", "seek 1", "run"},
         false,
         "1.0 seconds.",
         123,
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Building the frame calls the factory, so from here the player pointer belongs to this
        // case, with an empty call list.
        VideoFrame frame;
        frame.resize(frame.sizeHint());
        frame.show();
        // The frame has to be on screen: isVisible() is false for the children of a hidden window,
        // and the mouse positions need a finished layout.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, TamselTest::PatienceMs));
        // Set in the unloaded case as well, where the slider's maximum must still be 0: a known
        // length alone does not give the slider a range.
        player->duration = 12.34;
        if (c.loaded) {
            // State and length must be in place before MarkLoaded(), which takes the slider's
            // range from the player.
            player->state = 0;
            frame.MarkLoaded();
        }
        c.act(frame, *player);
        EXPECT_EQ(player->calls, c.calls);
        EXPECT_EQ(frame.cmdVideoPlay->isVisible(), c.playShown);
        // Play is disabled as well as hidden while Pause is showing.
        EXPECT_EQ(frame.cmdVideoPlay->isEnabled(), c.playShown && c.loaded);
        EXPECT_EQ(frame.cmdVideoPause->isVisible(), !c.playShown);
        EXPECT_EQ(frame.cmdVideoStop->isEnabled(), c.loaded);
        EXPECT_EQ(frame.sldPlayTime->isEnabled(), c.loaded);
        EXPECT_EQ(frame.chkMuteAudio->isEnabled(), c.loaded);
        EXPECT_EQ(frame.lblPlayTime->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(frame.sldPlayTime->maximum(), c.sliderMax);
        EXPECT_EQ(frame.sldPlayTime->value(), c.sliderValue);
    }
}

// The box ticked before any file is loaded reaches no player; a length that is no number leaves
// the slider's range alone.
TEST_F(VideoFrameTest, MuteBeforeLoadingAndAnUnreadableLengthDoNothing) {
    VideoFrame frame;
    // The box is off until a file is loaded, and click() does nothing on a disabled button, so it
    // is enabled by hand.
    frame.chkMuteAudio->setEnabled(true);
    frame.chkMuteAudio->click();
    EXPECT_TRUE(player->calls.isEmpty());
    EXPECT_TRUE(frame.chkMuteAudio->isChecked());

    player->state = 0;
    player->duration = 12.34;
    // Sets the range to 123, the value both unusable lengths below have to leave standing.
    frame.MarkLoaded();
    player->duration = std::numeric_limits<double>::quiet_NaN();
    // Makes the frame read the length again; NaN has no value in tenths.
    emit player->ReadyStateChange(4);
    // A finite length that still does not fit: 1e13 tenths are far beyond a qint32.
    player->duration = 1e12;
    emit player->ReadyStateChange(4);
    EXPECT_EQ(frame.sldPlayTime->maximum(), 123);
}

// Halves show the rounding rule: 0.25 gives 2.5 and goes down to 2, 0.35 gives 3.5 and goes up to
// 4. Lengths beyond qint32 and infinity give no value instead of a clipped one.
TEST(VideoFrameTenths, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
    const struct {
        double seconds;
        std::optional<qint32> tenths;
    } cases[] = {{12.34, 123},
                 {5.26, 53},
                 {0.25, 2},
                 {0.35, 4},
                 {0, 0},
                 {1e12, std::nullopt},
                 {std::numeric_limits<double>::infinity(), std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(VideoFrame::Tenths(c.seconds), c.tenths) << c.seconds;
}

// Works on the image dialog inside the real main window. The frame uses the real player unless a
// test sets a factory of its own.
class VideoDialogTest : public EditorTesting::EditorTest {
protected:
    void TearDown() override {
        // Dropped before the base class cleans up, because a factory set by a test may refer to
        // that test's local variables.
        VideoFrame::SetPlayerFactory({});
        EditorTest::TearDown();
    }
    // Makes a one-page project with this body, opens the page and waits until its editor has
    // finished. Returns null when no editor window opened, so callers check the result before
    // using it.
    TamselEditor::frmDocument* openPage(const QByteArray& body) {
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
                "<html><head><title>Home</title></head><body>" + body + "</body></html>");
        showProject();
        clickNode(QStringLiteral("W0001P0001"));
        TamselEditor::frmDocument* page = document(QStringLiteral("W0001P0001"));
        if (page)
            page->docDHTMLEditor->waitWhileBusy();
        return page;
    }
};

// Insert > Video with the real player: a missing and a damaged file leave the controls off and
// are named in the caption; our clip puts its frame size into the boxes and its length on the
// slider; choosing it again does not reload it; OK writes dynsrc to its copy in media.
TEST_F(VideoDialogTest, RealPlayerOnOurClip) {
    TamselEditor::frmDocument* page = openPage("<p id=p>text</p>");
    ASSERT_NE(page, nullptr);
    HtmlTest::placeCaret(*page->docDHTMLEditor, HtmlTest::byId(*page->docDHTMLEditor, QStringLiteral("p")));

    const QString folder = env->path(QStringLiteral("clips"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The capital letter matters: captions show names in lower case, while dynsrc and the copy in
    // media must keep "Clip.avi".
    const QString clip = folder + QStringLiteral("/Clip.avi");
    ASSERT_TRUE(QFile::copy(TamselTest::fixturesDir() + QStringLiteral("/video/clip.avi"), clip));
    const QString broken = folder + QStringLiteral("/Broken.avi");
    // The length 16 is given because the header contains zero bytes, at which a plain string would
    // end. With 84 filler bytes the file has the 100 bytes that the caption reports.
    TamselTest::writeFile(broken, QByteArray("RIFF\x10\0\0\0AVI LIST", 16) + QByteArray(84, 'x'));
    const QString missing = folder + QStringLiteral("/Missing.avi");

    // A failed ASSERT inside the lambda leaves only the lambda, and a dialog that never opens
    // would not run it at all; the flag lets the test notice the latter.
    bool shown = false;
    whenShown<frmElementImage>([&](frmElementImage& dialog) {
        shown = true;
        ASSERT_NE(dialog.videoFrame, nullptr);
        VideoFrame& frame = *dialog.videoFrame;
        const auto controlsOn = [&] {
            return QList<bool>{frame.cmdVideoPlay->isEnabled(), frame.cmdVideoStop->isEnabled(),
                               frame.sldPlayTime->isEnabled(), frame.chkMuteAudio->isEnabled()};
        };
        const QList<bool> off{false, false, false, false};

        dialog.SetMediaSource(1, missing);
        dialog.PreviewVideo();
        // There is no file to measure, so the caption is the name without a size.
        EXPECT_EQ(dialog.txtCaption->text(), QStringLiteral("missing.avi"));
        EXPECT_EQ(controlsOn(), off);
        // A missing file does not keep the user from choosing OK.
        EXPECT_TRUE(dialog.cmdOK[0]->isEnabled());

        dialog.SetMediaSource(1, broken);
        dialog.PreviewVideo();
        EXPECT_EQ(dialog.txtCaption->text(), QStringLiteral("broken.avi (100 byte(s))"));
        EXPECT_EQ(controlsOn(), off);

        dialog.SetMediaSource(1, clip);
        dialog.PreviewVideo();
        // The same frame has to recover from the two failed files before.
        EXPECT_EQ(controlsOn(), QList<bool>({true, true, true, true}));
        EXPECT_EQ(dialog.txtSize[0]->text(), QStringLiteral("320"));
        EXPECT_EQ(dialog.txtSize[1]->text(), QStringLiteral("240"));
        EXPECT_EQ(frame.sldPlayTime->minimum(), 0);
        // The clip lasts 2 seconds, thus 20 tenths.
        EXPECT_EQ(frame.sldPlayTime->maximum(), 20);

        // It plays: the picture shows its frames and the label follows the position; Stop
        // brings Play back.
        frame.cmdVideoPlay->click();
        // The real player changes state in its own time, so each step is awaited with a time limit
        // and not checked at once.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return frame.player().CurrentState() == 2; }, TamselTest::PatienceMs));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return frame.lblPlayTime->text().endsWith(QStringLiteral(" seconds.")); },
                            TamselTest::PatienceMs));
        auto* surface = frame.findChild<TamselDialogs::VideoSurface*>(QStringLiteral("amvVideo"));
        ASSERT_NE(surface, nullptr);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return surface->frameSize() == QSize(320, 240); }, TamselTest::PatienceMs));
        frame.cmdVideoStop->click();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return frame.player().CurrentState() == 0; }, TamselTest::PatienceMs));
        EXPECT_TRUE(frame.cmdVideoPlay->isVisible());

        // Loading would put 320 back into the width box. Both edits surviving the next
        // PreviewVideo() shows that an unchanged source is not loaded again; the 160 then reaches
        // the width attribute.
        dialog.txtCaption->setText(QStringLiteral("Our clip"));
        dialog.txtSize[0]->setText(QStringLiteral("160"));
        dialog.PreviewVideo();
        EXPECT_EQ(dialog.txtCaption->text(), QStringLiteral("Our clip"));
        EXPECT_EQ(dialog.txtSize[0]->text(), QStringLiteral("160"));
        dialog.cmdOK[0]->click();
    });
    window->MenuInsert(Tool::InsertVideo);
    ASSERT_TRUE(shown);
    // The page started without images, so the single one found is the inserted video.
    const auto inserted = page->docDHTMLEditor->DOM()->images().toList();
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted.at(0)->getAttribute(QStringLiteral("dynsrc")), QStringLiteral("media/Clip.avi"));
    EXPECT_EQ(inserted.at(0)->getAttribute(QStringLiteral("width")), QStringLiteral("160"));
    const QString copy = preview() + QStringLiteral("/media/Clip.avi");
    ASSERT_TRUE(QFileInfo::exists(copy));
    EXPECT_EQ(QFileInfo(copy).size(), QFileInfo(clip).size());
}

// View > Properties on a video already in the page opens it in the player: the boxes get its
// frame size and the slider its length.
TEST_F(VideoDialogTest, EditingAVideoLoadsItIntoThePlayer) {
    TamselEditor::frmDocument* page = openPage("<p><img id=clip dynsrc=\"media/clip.avi\" alt=Old></p>");
    ASSERT_NE(page, nullptr);
    // The page is opened before the clip is there; the file has to be in place by the time the
    // properties dialog loads it.
    const QString media = preview() + QStringLiteral("/media");
    ASSERT_TRUE(QDir().mkpath(media));
    ASSERT_TRUE(QFile::copy(TamselTest::fixturesDir() + QStringLiteral("/video/clip.avi"),
                            media + QStringLiteral("/clip.avi")));
    bool shown = false;
    whenShown<frmElementImage>([&](frmElementImage& dialog) {
        shown = true;
        ASSERT_NE(dialog.videoFrame, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Video Properties"));
        // The test never calls PreviewVideo() here: the dialog must have loaded the element's
        // source by itself.
        EXPECT_TRUE(dialog.videoFrame->IsLoaded());
        EXPECT_TRUE(dialog.videoFrame->cmdVideoPlay->isEnabled());
        EXPECT_EQ(dialog.txtSize[0]->text(), QStringLiteral("320"));
        EXPECT_EQ(dialog.txtSize[1]->text(), QStringLiteral("240"));
        EXPECT_EQ(dialog.videoFrame->sldPlayTime->maximum(), 20);
    });
    // Selection and focused pane are set directly, in place of a click in the page, and before the
    // command runs.
    TamselEditor::SelectedElement() = HtmlTest::byId(*page->docDHTMLEditor, QStringLiteral("clip"));
    TamselMainWindow::PaneState::SetFocusPane(TamselMainWindow::PaneState::Editor);
    Platform::Ui::CommandBand& view = window->barMain->band(QStringLiteral("mnuView"));
    // The menu is not really opened, so its signal is emitted by hand to let the tools be updated;
    // trigger() has no effect on a disabled action.
    emit view.menu()->aboutToShow();
    ToolOf(view, Tool::Properties).action()->trigger();
    EXPECT_TRUE(shown);
}

// Browse stops a video that is playing, and only then; a page-relative source opens from the
// page's folder.
TEST_F(VideoDialogTest, BrowseStopsARunningVideo) {
    RecordingPlayer* player = nullptr;
    VideoFrame::SetPlayerFactory([&player] {
        auto made = std::make_unique<RecordingPlayer>();
        player = made.get();
        return made;
    });
    TamselEditor::frmDocument* page = openPage("<p id=p>text</p>");
    ASSERT_NE(page, nullptr);
    HtmlTest::placeCaret(*page->docDHTMLEditor, HtmlTest::byId(*page->docDHTMLEditor, QStringLiteral("p")));
    bool shown = false;
    whenShown<frmElementImage>([&](frmElementImage& dialog) {
        shown = true;
        // The dialog's own frame has called the factory by now, which filled the pointer.
        ASSERT_NE(player, nullptr);
        dialog.setSource(QStringLiteral("media/a.avi"));
        dialog.PreviewVideo();
        EXPECT_EQ(player->calls,
                  QStringList({QStringLiteral("open ") + preview() + QStringLiteral("/media/a.avi")}));
        for (const qint32 state : {0, 1, 2}) {
            // Cleared each round, so the list holds what this one click on Browse caused.
            player->calls.clear();
            player->state = state;
            // Registered before the click, which opens the source dialog. Rejecting it chooses no
            // new file, so no "open" may follow the "stop".
            whenShown<TamselDialogs::frmSource>([](TamselDialogs::frmSource& source) { source.reject(); });
            dialog.cmdBrowse->click();
            EXPECT_EQ(player->calls, state == 2 ? QStringList({QStringLiteral("stop")}) : QStringList())
                << state;
        }
    });
    window->MenuInsert(Tool::InsertVideo);
    EXPECT_TRUE(shown);
}

} // namespace
