#pragma once

#include "CatalogueFixtures.h"

#include "catalogue/BookIndexModel.h"
#include "catalogue/ui/NewDocumentView.h"
#include "foundation/FoundationKeys.h"

#include <QBuffer>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QVariantMap>

#include <cstdlib>
#include <string>

namespace pickerfixtures {

// A catalogue with a little of everything the pickers meet:
//   HC: A4 and A5; on A4 24 or 32 pages, on A5 24 pages.
//   SC: A4 and A5, 24 or 48 pages on every size.
//   PH: one size and no page counts or finishes at all.
//   24 pages come matt or gloss, 32 and 48 matt only; matt 24 pages in sRGB or
//   Adobe RGB, everything else in sRGB.
inline const QByteArray kPickerIndex = R"(
  <booktype>
    <booktype-item val="HC">Hardcover</booktype-item>
    <booktype-item val="SC">Softcover</booktype-item>
    <booktype-item val="PH">Photo card</booktype-item>
    <booktype-item val="OLD" visible="false">Old</booktype-item>
  </booktype>
  <size>
    <size-set booktype="HC,SC"><size-item val="A4">A4 raw</size-item><size-item val="A5">A5 raw</size-item></size-set>
    <size-set booktype="HC"><size-item val="XX">only the first set counts</size-item></size-set>
    <size-set booktype="PH"><size-item val="CARD">Card</size-item></size-set>
    <size-set booktype="ALL"><size-item val="ANY">Any</size-item></size-set>
  </size>
  <page>
    <page-set booktype="HC" size="A4"><page-item val="p24">24</page-item><page-item val="p32">32</page-item></page-set>
    <page-set booktype="SC" size="ALL"><page-item val="p24">24 soft</page-item><page-item val="p48">48</page-item></page-set>
    <page-set booktype="HC" size="A5"><page-item val="p24">24 small</page-item></page-set>
  </page>
  <finish>
    <finish-set booktype="ALL" size="ALL" page="p24"><finish-item val="MATT">Matt</finish-item><finish-item val="GLOSS">Gloss</finish-item></finish-set>
    <finish-set booktype="ALL" size="ALL" page="p32,p48"><finish-item val="MATT">Matt</finish-item></finish-set>
  </finish>
  <colorspace>
    <colorspace-set booktype="ALL" size="ALL" page="p24" finish="MATT">
      <colorspace-item val="SRGB" filepath="/icc/sRGB.icc">sRGB</colorspace-item>
      <colorspace-item val="ADOBE" filepath="/icc/adobe.icc">Adobe RGB</colorspace-item>
    </colorspace-set>
    <colorspace-set booktype="ALL" size="ALL" page="ALL" finish="ALL">
      <colorspace-item val="SRGB" filepath="/icc/sRGB.icc">sRGB</colorspace-item>
    </colorspace-set>
  </colorspace>
  <spec booktype="ALL" size="ALL" page="ALL" finish="ALL" colorspace="ALL" filepath="/books/any.xml"/>
  <orderform booktype="PH" size="CARD" page="" finish="" colorspace="SRGB" filepath="/order/card.xml"/>
  <orderform booktype="ALL" size="ALL" page="ALL" finish="ALL" colorspace="ALL" filepath="/order/any.xml"/>
  <xmlfmt booktype="HC" size="ALL" page="ALL" finish="ALL" colorspace="ALL" filepath="/fmt/hc.xml"/>
)";

// Writes the index as the office's and answers the pickers' model of it.
inline QVariantMap installPickerIndex(const QByteArray& body = kPickerIndex)
{
    platform::UserDefaults::standard().setValue(
        foundation::kOffice, QVariantMap{{foundation::kOfficeBookIndex, QStringLiteral("bookindex_test.xml")}});
    const QString path = cataloguefixtures::writeDefinition("bookindex_test.xml", cataloguefixtures::bookIndex(body));
    QVariantMap model;
    EXPECT_TRUE(catalogue::readBookIndex(path, catalogue::BookIndexUser::Pickers, model));
    return model;
}

// The user's choice in a pop-up, as a click on an item makes it.
inline void choose(QComboBox* popUp, int index)
{
    ASSERT_TRUE(popUp->isEnabled());
    ASSERT_LT(index, popUp->count());
    popUp->setCurrentIndex(index);
    emit popUp->activated(index);
}

// Ends the new-book pane over kPickerIndex: Cancel, or OK after choosing a
// hardcover A4 of 24 matt pages in sRGB.
inline void answerNewBookPane(NewDocumentView& pane, bool ok)
{
    if (!ok) {
        pane.cancelButton()->click();
        return;
    }
    choose(pane.bookTypeButton(), 1);
    choose(pane.bookSizeButton(), 1);
    choose(pane.pageNumberButton(), 1);
    choose(pane.finishingButton(), 1);
    choose(pane.colorSpaceButton(), 1);
    pane.okButton()->click();
}

// A small product picture of one colour, as JPEG bytes.
inline QByteArray jpeg(Qt::GlobalColor color)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

// The colour of a shown picture ("red", "green", "blue", "yellow", "gray",
// else "other"); "none" for a null image.
inline std::string colourOf(const QImage& image)
{
    if (image.isNull())
        return "none";
    const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
    const struct {
        const char* name;
        QColor color;
    } known[] = {{"red", Qt::red}, {"green", Qt::green}, {"blue", Qt::blue}, {"yellow", Qt::yellow}, {"gray", Qt::gray}};
    for (const auto& k : known) {
        if (std::abs(c.red() - k.color.red()) < 40 && std::abs(c.green() - k.color.green()) < 40
            && std::abs(c.blue() - k.color.blue()) < 40)
            return k.name;
    }
    return "other";
}

} // namespace pickerfixtures
