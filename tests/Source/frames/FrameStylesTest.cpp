// Applying a frame style to the designer's four records.
#include "frames/FrameStyles.h"
#include "frames/FramesetModel.h"

#include <gtest/gtest.h>

using TamselFrames::FrameRecord;
using TamselFrames::FramesetModel;
using TamselFrames::GetStyleFromName;

namespace {

// "Banner 20 1 row; Index 30 1 col; ..." for the frames in use: name, size, unit, orientation.
QString Describe(const FramesetModel& model) {
    QStringList parts;
    // Frames count from 1, and the text follows the order of the records.
    for (int frame = 1; frame <= 4; ++frame) {
        const FrameRecord& r = model.Record(frame);
        if (!r.inUse) {
            // An unused record is not just passed over: it must equal a fresh one, so each use of
            // Describe also shows that no value stayed behind from an earlier style.
            EXPECT_EQ(r, FrameRecord{}) << "frame " << frame << " not in use keeps its reset values";
            continue;
        }
        // A size of -1 is the frame that takes the rest, written as "*" in a page. Unit 1 is
        // percent and 0 is pixels.
        parts.append(QStringLiteral("%1 %2 %3 %4")
                         .arg(r.name)
                         .arg(r.size)
                         .arg(r.unit)
                         .arg(r.orientation == 1 ? QStringLiteral("row") : QStringLiteral("col")));
    }
    return parts.join(QStringLiteral("; "));
}

TEST(FrameStyles, EachStyleGivesItsDefaultFrames) {
    const struct {
        int style;
        const char16_t* name;
        const char16_t* frames;
    } cases[] = {
        {1, u"Banner and Contents", u"Banner 20 1 row; Index 30 1 col; Content -1 1 col"},
        {2, u"Contents", u"Index 30 1 col; Content -1 1 col"},
        {3, u"Footer", u"Content -1 1 row; Footer 20 1 row"},
        {4, u"Footnotes", u"Content -1 1 row; Footnotes 30 1 row"},
        {5, u"Header", u"Header 20 1 row; Content -1 1 row"},
        {6, u"Header, Footer and Contents",
         u"Header 20 1 row; Index 30 1 col; Content -1 1 col; Footer 30 1 row"},
        {7, u"Horizontal Split", u"Header 50 1 row; Content 50 1 row"},
        {8, u"Nested Hierarchy", u"Index 30 1 col; Header 20 1 row; Content -1 1 row"},
        {9, u"Top Down Hierarchy", u"Header 20 1 row; Index 30 1 row; Content -1 1 row"},
        {10, u"Vertical Split", u"Index 50 1 col; Content 50 1 col"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        FramesetModel model;
        // Moves off frame 1 first, so the check below shows that applying a style goes back to it.
        model.setCurrentFrame(3);
        ASSERT_TRUE(model.ApplyStyle(c.style));
        EXPECT_EQ(model.FrameStyle(), c.style);
        EXPECT_EQ(model.CurrentFrame(), 1);
        EXPECT_EQ(Describe(model), QString::fromUtf16(c.frames));
        // The name must lead back to the same number, since a page read again is recognised by the
        // style name in its frameset.
        EXPECT_EQ(GetStyleFromName(QString::fromUtf16(c.name)), c.style);
    }
}

TEST(FrameStyles, ANewModelHoldsTheFirstStyle) {
    // No style is applied here: the constructor alone has to give the records of style 1.
    const FramesetModel model;
    EXPECT_EQ(model.FrameStyle(), 1);
    EXPECT_EQ(model.CurrentFrame(), 1);
    EXPECT_EQ(Describe(model), u"Banner 20 1 row; Index 30 1 col; Content -1 1 col"_qs);
    EXPECT_EQ(model.Record(1).borderWidth, 3);
    EXPECT_EQ(model.Record(1).marginWidth, 10);
}

TEST(FrameStyles, ChoosingAStyleDiscardsTheEditedRecords) {
    FramesetModel model;
    model.ApplyStyle(6);
    // Style 6 uses all four frames, so the edits reach every record before the switch to style 2.
    for (int frame = 1; frame <= 4; ++frame) {
        model.Record(frame).source = QStringLiteral("x.htm");
        model.Record(frame).size = 77;
    }
    model.ApplyStyle(2);
    // Size 77 is nobody's default, so 30 and -1 prove a reset. Records 3 and 4 fall out of use and
    // must be fresh again.
    EXPECT_EQ(Describe(model), u"Index 30 1 col; Content -1 1 col"_qs);
    EXPECT_EQ(model.Record(1).source, QString());
    EXPECT_EQ(model.Record(2).source, QString());
}

TEST(FrameStyles, NothingIsAppliedWhileLoading) {
    FramesetModel model;
    model.Record(1).name = QStringLiteral("kept");
    // While loading is set, ApplyStyle returns false and touches neither the style number nor the
    // records.
    model.setLoading(true);
    EXPECT_FALSE(model.ApplyStyle(6));
    EXPECT_EQ(model.FrameStyle(), 1);
    EXPECT_EQ(model.Record(1).name, u"kept"_qs);
    // Style 6 would have put frame 4 in use, which style 1 leaves free.
    EXPECT_FALSE(model.Record(4).inUse);
}

TEST(FrameStyles, OnlyTheExactNameIsAStyle) {
    // Wrong case, a trailing space, an empty text and a missing space after the comma each give 0,
    // which is no style, as styles count from 1.
    for (const char16_t* name : {u"contents", u"Contents ", u"", u"Header,Footer and Contents"})
        EXPECT_EQ(GetStyleFromName(QString::fromUtf16(name)), 0) << QString::fromUtf16(name).toStdString();
}

} // namespace
