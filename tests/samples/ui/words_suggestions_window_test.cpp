#include "samples/ui/words_suggestions_window.h"

#include "winkit/forms.h"

#include <gtest/gtest.h>

using kv::samples::BelovedMirelLove;

TEST(BelovedMirelLove, LoadsHiddenWithItsControls) {
    BelovedMirelLove& w = kv::forms::instance<BelovedMirelLove>();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Words Suggestions"));
    EXPECT_TRUE(kv::forms::IsFormLoaded(QStringLiteral("BelovedMirelLove")));
    EXPECT_EQ(w.flx1->Cols(), 1);
    EXPECT_EQ(w.flx1->FixedRows(), 0);
    EXPECT_EQ(w.flx1->FixedCols(), 0);
    EXPECT_EQ(w.cmdLongJob[1]->text(), QStringLiteral("Cancel LongRunner"));
    EXPECT_EQ(w.cmdMultipleJobs->text(), QStringLiteral("Start 4 new Threads"));
    EXPECT_FALSE(w.Timer1->isActive());
    kv::forms::unload<BelovedMirelLove>();
    EXPECT_FALSE(kv::forms::isLoaded<BelovedMirelLove>());
}
