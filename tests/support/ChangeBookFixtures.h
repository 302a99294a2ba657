#pragma once

#include "PickerFixtures.h"

#include "ConversionFixtures.h"

#include "foundation/FoundationKeys.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

// The catalogue of product changes: hardcovers (HC) and softcovers (SC) in A4
// and A5, the old type OLD in A4. HC A4 comes with 4 or 8 pages, SC A4 with 8,
// A5 without page counts. Every product is matt or gloss, in sRGB or Adobe RGB.
// The book spec "/hc4.xml" of the current book lets HC and OLD books of 4 A4
// pages become any HC (a page "a" going onto a page "b") or a matt SC.
namespace changebookfixtures {

inline const QByteArray kIndex = R"(
  <booktype>
    <booktype-item val="HC">Hardcover</booktype-item>
    <booktype-item val="SC">Softcover</booktype-item>
    <booktype-item val="OLD">Old</booktype-item>
  </booktype>
  <size>
    <size-set booktype="HC,SC"><size-item val="A4">A4 raw</size-item><size-item val="A5">A5 raw</size-item></size-set>
    <size-set booktype="OLD"><size-item val="A4">A4 raw</size-item></size-set>
  </size>
  <page>
    <page-set booktype="HC,OLD" size="A4"><page-item val="p4">4</page-item><page-item val="p8">8</page-item></page-set>
    <page-set booktype="SC" size="A4"><page-item val="p8">8</page-item></page-set>
  </page>
  <finish>
    <finish-set booktype="ALL" size="ALL" page="ALL"><finish-item val="MATT">Matt</finish-item><finish-item val="GLOSS">Gloss</finish-item></finish-set>
  </finish>
  <colorspace>
    <colorspace-set booktype="ALL" size="ALL" page="ALL" finish="ALL">
      <colorspace-item val="SRGB" filepath="/icc/srgb.icc">sRGB</colorspace-item>
      <colorspace-item val="ADOBE" filepath="/icc/adobe.icc">Adobe RGB</colorspace-item>
    </colorspace-set>
  </colorspace>
  <spec booktype="HC" size="A4" page="p4" finish="ALL" colorspace="ALL" filepath="/hc4.xml"/>
  <spec booktype="ALL" size="ALL" page="ALL" finish="ALL" colorspace="ALL" filepath="/new.xml"/>
  <orderform booktype="ALL" size="ALL" page="ALL" finish="ALL" colorspace="ALL" filepath="/order.xml"/>
  <xmlfmt booktype="SC" size="ALL" page="ALL" finish="ALL" colorspace="ALL" filepath="/fmt.xml"/>
  <ui booktype="ALL" size="ALL" page="ALL" finish="ALL" colorspace="ALL" filepath="/ui.xml"/>
)";

inline const QByteArray kConverts = R"(
  <converts booktype="HC,OLD" size="A4" page="p4" finish="ALL">
    <conv booktype="HC" size="ALL" page="ALL" finish="ALL"><conv-rule from="a" to="b"/></conv>
    <conv booktype="SC" size="A4" page="ALL" finish="MATT"/>
  </converts>)";

// The index, the current book's spec (pages "a" ... with the conversions
// above), the new products' spec "/new.xml" (pages "b" ...) and the current
// book in the user defaults.
inline void install(const QString& type = "HC", const QString& typeValue = "Hardcover", const QString& colorSpace = "SRGB",
                    const QList<QByteArray>& oldPages = {"a", "a", "a", "a"},
                    const QList<QByteArray>& newPages = {"b", "b", "b", "b"})
{
    pickerfixtures::installPickerIndex(kIndex);
    conversionfixtures::writeBook("hc4.xml", oldPages, kConverts);
    conversionfixtures::writeBook("new.xml", newPages);
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(foundation::kBookAttributes, QVariantMap{{settings::kBookTypeKey, type},
                                                               {settings::kBookTypeValue, typeValue},
                                                               {settings::kSizeKey, "A4"},
                                                               {settings::kSizeValue, "A4 raw"},
                                                               {settings::kPageKey, "p4"},
                                                               {settings::kPageValue, "4"},
                                                               {settings::kFinishKey, "MATT"},
                                                               {settings::kFinishValue, "Matt"},
                                                               {foundation::kColorSpaceKey, colorSpace}});
    defaults.setValue(settings::kBookSpecFilePath, "/hc4.xml");
}

} // namespace changebookfixtures
