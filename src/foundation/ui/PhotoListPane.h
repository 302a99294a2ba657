#pragma once

#include "foundation/FullSizePreviews.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <array>

class MouseOverButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;

// The frame the photo lists of the organizer and the autolayout share: a
// toolbar band above the photos and a status band below them, parted from the
// photos by grey lines.
namespace foundation {

class ImageSlider;

struct PhotoListPaneParts {
    // The toolbar: the view buttons, a gap, the list's commands, then, at
    // the right end, the search, sort and display controls.
    QList<QWidget*> viewButtons;
    QList<QWidget*> commands;
    QList<QWidget*> trailing;
    QWidget* photos = nullptr;
    // The status line, then the size controls at its right.
    QWidget* statusText = nullptr;
    QList<QWidget*> sizeControls;
};

// Lays the parts out in pane, the toolbar toolbarBand and the status line
// statusBand points high.
void layoutPhotoListPane(QWidget* pane, const PhotoListPaneParts& parts, int toolbarBand, int statusBand);
// The pane's frame and the lines under the toolbar and over the status line,
// in a grey of 0.8 without antialiasing; called from the pane's paint event.
void drawPhotoListPaneBands(QWidget* pane, int toolbarBand, int statusBand);

// A photo list's pane: the stack of its mode views between the toolbar and
// the status line, the controls of both, and the state they show (view mode,
// sort, search, information strips). The controls' texts are the list's own,
// by a key prefix ("STR_ORG_", "STR_AUTO_") before the names both lists
// share; the list says what each command does.
class PhotoListPane : public QWidget {
public:
    // Search types.
    enum SearchType { kSearchFileName = 0, kSearchKeyword = 1, kSearchBoth = 2 };

    ~PhotoListPane() override;

    // ---- what the toolbar's controls call ----
    // A folder chosen in the open panel is added, its sub-folders too when
    // the panel's box says so; a path with characters a book cannot keep is
    // refused with the warning.
    void folderRefer();
    // The photo files chosen in the open panel are added.
    void fileRefer();
    virtual void addThumbnailFromDirectory(const QString& folder, bool isSubFolder) = 0;
    virtual void addThumbnails(const QStringList& paths) = 0;
    void turnLeft() { rotateSelection(270); }
    void turnRight() { rotateSelection(90); }
    virtual void deleteThumbnail() = 0;
    // The sort type, or the other order, for the current mode view; the
    // sort-order button shows the order a press turns to.
    void selectedSortMenu(int sortType);
    void changeSortOrder();
    virtual void selectedSearchMenu(int searchType) = 0;
    virtual void serchTextDidChange(const QString& text) = 0;
    // The information strips shown or hidden in every mode view.
    void showInfo();
    // The EXIF orientation for photos queued from now on.
    void showExif();
    // The size rate of the slider's value to every mode view.
    void movethumbnailSlider(int value);
    // The slider moved by a tenth of its maximum (it keeps its range and
    // reports the new value).
    void expandThumbnail() { stepThumbnailSize(1); }
    void reduceThumbnail() { stepThumbnailSize(-1); }
    // The size rate of a slider value: value / 100 + 0.5.
    static double thumbnailSizeRate(double sliderValue) { return sliderValue / 100.0 + 0.5; }

    // ---- state ----
    int selectedThumbnailViewMode() const { return m_viewMode; }
    int oldViewMode() const { return m_oldViewMode; }
    bool isShowInitial() const { return m_isShowInitial; }
    // The stack's page now shown.
    int shownTab() const;
    // The thumbnail-size slider's value.
    int thumbnailRate() const;
    int thumbSortType() const { return m_thumbSortType; }
    int thumbSearchType() const { return m_thumbSearchType; }
    bool isAscend() const { return m_isAscend; }
    bool isShowInfo() const { return m_showInfo; }
    // The search text, lower-cased.
    QString filterString() const { return m_filterString; }

    // ---- controls, for the window and tests ----
    // 0-3; none for any other value.
    MouseOverButton* viewModeButton(int index) const;
    MouseOverButton* folderReferButton() const { return m_folderReferBtn; }
    MouseOverButton* fileReferButton() const { return m_fileReferBtn; }
    MouseOverButton* turnLeftButton() const { return m_turnLeftBtn; }
    MouseOverButton* turnRightButton() const { return m_turnRightBtn; }
    MouseOverButton* deleteButton() const { return m_deleteBtn; }
    MouseOverButton* changeSortOrderButton() const { return m_changeSortOrderBtn; }
    MouseOverButton* showInfoButton() const { return m_showInfoBtn; }
    MouseOverButton* expandThumbnailButton() const { return m_expandThumbnailBtn; }
    MouseOverButton* reduceThumbnailButton() const { return m_reduceThumbnailBtn; }
    ImageSlider* thumbnailSlider() const { return m_thumbnailSlider; }
    QLineEdit* filterTextField() const { return m_filterTextField; }
    QComboBox* sortPopUpButton() const { return m_sortPopUpButton; }
    // The search field's menu of search types.
    QMenu* searchMenu() const { return m_searchMenu; }
    QMenu* photoMenu() const { return m_photoMenu; }
    QLabel* statusBar() const { return m_statusBar; }

protected:
    // Makes the stack and the controls, none of them yet laid out or
    // connected.
    PhotoListPane(const QString& textKeyPrefix, int toolbarBand, int statusBand, QWidget* parent);

    // The list's text for a key named after the prefix.
    QString paneText(const char* key) const;
    // Lays the controls and the stack out in the pane.
    void layOutPane();
    // Connects the commands, the slider, the search field and the sort
    // pop-up to the calls above (the view buttons are the list's own).
    void connectToolbar();
    // The search types' menu, the current type checked, opened from the
    // search field's leading icon.
    void buildSearchMenu();
    // The sort-order button shows the order a press turns to.
    void showSortOrder(bool descending);

    // The list's current photo is now item (none: null). Unless its full-size
    // preview is asked for already, announce() tells the others and the
    // preview is asked for; force forgets the preview asked before, so the
    // same photo is announced again.
    template <typename ItemPtr, typename Announce>
    static void changeActivePhoto(FullSizePreviews& previews, const ItemPtr& item, bool force, Announce announce)
    {
        if (force)
            previews.forget();
        if (item && item->filePath() == previews.askedPath())
            return;
        announce();
        askFullSizePreview(previews, item);
    }
    template <typename ItemPtr>
    static void askFullSizePreview(FullSizePreviews& previews, const ItemPtr& item)
    {
        previews.ask(item ? item->filePath() : QString(), item && item->isUseExifOrientaion());
    }
    // The file at path was read again: the current photo's preview, when it
    // is the one asked for, is made anew from the new file.
    template <typename ItemList>
    static void reaskChangedPreview(FullSizePreviews& previews, const QString& path, const ItemList& selected)
    {
        if (path == previews.askedPath() && !selected.isEmpty() && selected.last()->filePath() == path) {
            previews.forget();
            askFullSizePreview(previews, selected.last());
        }
    }

    virtual void rotateSelection(int degrees) = 0;

    // What the shared commands ask of the list. Whether a command may run
    // now (every one does, unless the list waits for its worker).
    virtual bool canRunCommand() const { return true; }
    // Whether the file panel passes hidden files over.
    virtual bool skipsHiddenFiles() const = 0;
    // Stops the list's worker, and starts it on what is queued.
    virtual void stopWorker() = 0;
    virtual void startWorker() = 0;
    // The current mode view sorts by thumbSortType and isAscend, then the
    // worker starts.
    virtual void sortCurrentView() = 0;
    // Every mode view shows or hides its strips; the current one lays out.
    virtual void showInfoStrips(bool shown) = 0;
    // The list's EXIF choice for photos queued from now on.
    virtual bool listShowsExif() const = 0;
    virtual void setListShowsExif(bool show) = 0;
    // Every mode view takes the rate; the current one lays out after the
    // event in progress.
    virtual void applySizeRate(double rate) = 0;
    // Lays the shown mode view out again after the pane's size changed.
    virtual void calcShownViewFrame() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QStackedWidget* m_thumbnailVew = nullptr;
    std::array<MouseOverButton*, 4> m_viewButtons{};
    MouseOverButton* m_folderReferBtn = nullptr;
    MouseOverButton* m_fileReferBtn = nullptr;
    MouseOverButton* m_turnLeftBtn = nullptr;
    MouseOverButton* m_turnRightBtn = nullptr;
    MouseOverButton* m_deleteBtn = nullptr;
    QLineEdit* m_filterTextField = nullptr;
    QComboBox* m_sortPopUpButton = nullptr;
    MouseOverButton* m_changeSortOrderBtn = nullptr;
    MouseOverButton* m_showInfoBtn = nullptr;
    MouseOverButton* m_showExifBtn = nullptr;
    ImageSlider* m_thumbnailSlider = nullptr;
    MouseOverButton* m_expandThumbnailBtn = nullptr;
    MouseOverButton* m_reduceThumbnailBtn = nullptr;
    QLabel* m_statusBar = nullptr;
    QMenu* m_searchMenu = nullptr;
    QMenu* m_photoMenu = nullptr;

    bool m_isAscend = true;
    int m_thumbSortType = 0;
    int m_thumbSearchType = kSearchKeyword;
    QString m_filterString;
    bool m_showInfo = true;
    int m_viewMode = 0;
    int m_oldViewMode = 0;
    bool m_isShowInitial = false;
    // Set once the pane begins to go: calls served while it joins its
    // threads find it going.
    bool m_tearingDown = false;

private:
    void stepThumbnailSize(int direction);
    MouseOverButton* makeButton(const char* stem, const char* tipKey, const QString& title);
    MouseOverButton* makeSizeButton(const char* picture, const char* tipKey, const QString& title);

    QString m_textKeyPrefix;
    int m_toolbarBand = 0;
    int m_statusBand = 0;
};

} // namespace foundation
