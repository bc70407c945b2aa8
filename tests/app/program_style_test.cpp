#include "app/program_style.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace kv {
namespace {

TEST(ProgramStyle, OverflowButtonIconsAreTheDesktopStylesOwn) {
    ProgramStyle style;
    QStyle* desktop = style.baseStyle();
    for (QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon made = style.standardIcon(which);
        const QIcon own = desktop->standardIcon(which);
        ASSERT_FALSE(own.isNull());
        EXPECT_FALSE(made.isNull());
        EXPECT_EQ(made.availableSizes(), own.availableSizes());
        QList<QSize> sizes = own.availableSizes();
        sizes << QSize(24, 24);
        for (const QSize& size : sizes)
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
                EXPECT_EQ(made.pixmap(size, mode).toImage(), own.pixmap(size, mode).toImage())
                    << which << " at " << size.width() << "x" << size.height() << " mode " << mode;
    }
}

TEST(ProgramStyle, OtherIconsComeFromTheDesktopStyle) {
    ProgramStyle style;
    const QIcon made = style.standardIcon(QStyle::SP_TitleBarCloseButton);
    const QIcon own = style.baseStyle()->standardIcon(QStyle::SP_TitleBarCloseButton);
    EXPECT_EQ(made.pixmap(16, 16).toImage(), own.pixmap(16, 16).toImage());
}

} // namespace
} // namespace kv
