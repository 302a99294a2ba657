#pragma once

#include "catalogue/BookIndexModel.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <functional>
#include <optional>

// The five cascading product pickers (book type, size, page count, finish,
// colour space) without their widgets: one list controller per level, the
// level step that rebuilds every level below a change, and the switches in
// which the screens that show the pickers differ. The widgets mirror the lists,
// positions and enabled states after each step and report the user's choices:
//
//   catalogue::ProductPickerCascade cascade(catalogue::PickerMember::NewBook);
//   cascade.setBookIndexDict(model);
//   cascade.list(catalogue::kBookTypeLevel).content = model.value("BookType").toList();
//   cascade.levelChanged(catalogue::kBookTypeLevel, catalogue::PickerSender::Pane);
//   ...
//   cascade.levelChanged(catalogue::kSizeLevel, catalogue::PickerSender::PopUp, comboIndex);
namespace catalogue {

// The screens that show the pickers.
enum class PickerMember {
    NewBook,        // the new-book pane
    Autolayout,     // the new-book pane of a book made for the autolayout
    FavoriteEditor, // stops at the finish: a favourite holds no colour space
    ChangeBook,     // offers the conversion targets of the open book
};

enum PickerLevel { kBookTypeLevel = 0, kSizeLevel, kPageLevel, kFinishLevel, kColorSpaceLevel, kPickerLevelCount };

// Who runs a step: the user through the level's pop-up, or the screen itself.
enum class PickerSender { Pane, PopUp };

// A list controller: the level's entries (position 0 its placeholder) and the
// selected position, -1 for none.
struct PickerList {
    QVariantList content;
    int selectionIndex = -1;
};

class ProductPickerCascade {
public:
    explicit ProductPickerCascade(PickerMember member);

    PickerMember member() const { return m_member; }

    // The index model the lists are drawn from.
    void setBookIndexDict(const QVariantMap& model) { m_bookIndexDict = model; }
    // The change-book window's restricted catalogue: its size, page-count and
    // finish lists are drawn from it (the colour spaces from the index).
    void setBookSpecDict(const QVariantMap& catalogue) { m_bookSpecDict = catalogue; }
    // The change-book window rebuilds and steps the colour space only while set.
    void setChangeColorSpace(bool on) { m_changeColorSpace = on; }
    // The change-book window's codes of the book before the change, taken where
    // a step it runs itself finds a level at its placeholder.
    void setBeforeCodes(const std::array<QString, kPickerLevelCount>& codes) { m_beforeCodes = codes; }

    // The product of a photo-selection hand-over ("SizeKey", "PageKey",
    // "FinishKey" are read): a level below the book type left unchosen takes
    // its code from it. nullopt drops it.
    void setPirolexSelectBook(const std::optional<QVariantMap>& product) { m_pirolexSelectBookDict = product; }
    const std::optional<QVariantMap>& pirolexSelectBook() const { return m_pirolexSelectBookDict; }

    // The autolayout pane's edit mode: the book type, size, finish and colour
    // space are matched by their raw texts (the page count is the last offered).
    void setEditFlg(bool on) { m_editFlg = on; }
    bool editFlg() const { return m_editFlg; }
    void setEditBookType(const QString& text) { m_editBookType = text; }
    void setEditSize(const QString& text) { m_editSize = text; }
    void setEditFinish(const QString& text) { m_editFinish = text; }
    void setEditColor(const QString& text) { m_editColor = text; }

    // Called by every book-type step that asks for a product picture, with the
    // type code ("" for the placeholder).
    void setPictureRequest(std::function<void(const QString& bookTypeCode)> request)
    {
        m_pictureRequest = std::move(request);
    }

    PickerList& list(PickerLevel level) { return m_lists[level]; }
    const PickerList& list(PickerLevel level) const { return m_lists[level]; }

    // The level step: L's choice is read from the pop-up's index (PopUp) or
    // from its list's position (Pane), and every level below is rebuilt.
    void levelChanged(PickerLevel level, PickerSender sender, int popUpIndex = -1);

    // The chosen code, raw text, and the colour space's profile file; null
    // until the level is read, kept until it is read again.
    QString code(PickerLevel level) const { return m_codes[level]; }
    QString value(PickerLevel level) const { return m_values[level]; }
    QString colorSpaceFile() const { return m_colorSpaceFile; }
    bool isSelected(PickerLevel level) const { return m_selected[level]; }
    // Every level is chosen; otherwise an alert names the first that is not.
    bool checkChosen() const;
    // The five chosen codes.
    ProductCodes productCodes() const;
    // The chosen product as the user defaults keep it under "BookAttributes":
    // each level's key and raw value where its code is set (an empty code
    // too), and "ColorSpaceFile" with the colour space.
    QVariantMap bookAttributes() const;
    // Forgets a level's code and value and clears its chosen flag.
    void forget(PickerLevel level);

    // Whether the level's pop-up, and the save-format pop-up, may be used.
    bool isEnabled(PickerLevel level) const { return m_enabled[level]; }
    void setEnabled(PickerLevel level, bool on) { m_enabled[level] = on; }
    bool isSaveFormatEnabled() const { return m_saveFormatEnabled; }
    void setSaveFormatEnabled(bool on) { m_saveFormatEnabled = on; }

    // The new-book panes remember the chosen book-type position (-1 until one
    // is chosen) and the colour-space position the user last chose.
    qint64 bookTypeSelectIndex() const { return m_bookTypeSelectIndex; }
    void setBookTypeSelectIndex(qint64 index) { m_bookTypeSelectIndex = index; }
    qint64 defaultColorSpace() const { return m_defaultColorSpace; }
    void setDefaultColorSpace(qint64 position) { m_defaultColorSpace = position; }

    // The level's placeholder entry: empty code, raw text (and file) and the
    // member's localised name.
    QVariantMap placeholder(PickerLevel level) const;
    // The display name of a level's entry.
    static QString displayName(PickerLevel level, const QVariantMap& entry);
    // The position, from 1 on, of the entry whose code is code; 0 for none or
    // an empty code.
    int positionOfCode(PickerLevel level, const QString& code) const;

private:
    void colorSpaceStep(PickerSender sender, int popUpIndex);
    int stepPosition(PickerLevel level, PickerSender sender, int popUpIndex) const;
    int positionOfRaw(PickerLevel level, const QString& raw) const;
    void readEntry(PickerLevel level, int position);
    void applyEnabling(PickerLevel level);
    QVariantList drawList(PickerLevel level) const;
    QString editText(PickerLevel level) const;
    bool remembersPositions() const;

    PickerMember m_member;
    QVariantMap m_bookIndexDict;
    QVariantMap m_bookSpecDict;
    std::array<PickerList, kPickerLevelCount> m_lists;
    std::array<QString, kPickerLevelCount> m_codes;
    std::array<QString, kPickerLevelCount> m_values;
    QString m_colorSpaceFile;
    std::array<bool, kPickerLevelCount> m_selected{};
    std::array<bool, kPickerLevelCount> m_enabled{true, true, true, true, true};
    bool m_saveFormatEnabled = false;
    qint64 m_bookTypeSelectIndex = -1;
    qint64 m_defaultColorSpace = 0;
    std::optional<QVariantMap> m_pirolexSelectBookDict;
    bool m_editFlg = false;
    QString m_editBookType;
    QString m_editSize;
    QString m_editFinish;
    QString m_editColor;
    bool m_changeColorSpace = false;
    std::array<QString, kPickerLevelCount> m_beforeCodes;
    std::function<void(const QString&)> m_pictureRequest;
};

} // namespace catalogue
