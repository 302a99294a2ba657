/*
 * Lets the user pick, add, refresh and delete category folders under one root, and gives a save
 * window the file path inside the chosen one. The popup and m_categoryList are filled together,
 * row for row, and makeCategory and selectCategory keep the selected row and folder path in step
 * with them. A derived window puts its own widgets into the empty choice and preview rows, calls
 * setupCategories, and when saving uses askName and then outputFilePath. After a folder is added
 * or deleted the list is rebuilt from disk rather than edited.
 */
#include "output/MaterialCategoryWindow.h"

#include "canvas/CanvasDialogs.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/ui/TKRUtils_reveal.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace output {

// Only builds and connects the widgets. The category list stays empty and no folder is selected
// until setupCategories is called.
MaterialCategoryWindow::MaterialCategoryWindow(Kind kind, QWidget* parent)
    : QDialog(parent)
    , m_kind(std::move(kind))
{
    setModal(true);
    setWindowTitle(platform::localized(key("TITLE")));

    auto* layout = new QVBoxLayout(this);
    auto* categoryRow = new QHBoxLayout;
    m_categoryLabel = new QLabel(platform::localized(key("CATEGORY_LBL")), this);
    m_categoryListPopUp = new QComboBox(this);
    m_categoryListPopUp->setMinimumWidth(220);
    m_inputCategoryBtn = new QPushButton(QStringLiteral("+"), this);
    m_inputCategoryBtn->setToolTip(platform::localized(key("CATEGORY_LBL")));
    m_deleteCategoryBtn = new QPushButton(QStringLiteral("\u2212"), this);
    m_deleteCategoryBtn->setToolTip(platform::localized("STR_PAIN_COMMON_DELETE_TITLE"));
    m_refreshCategoryBtn = new QPushButton(QStringLiteral("\u21bb"), this);
    m_referenceCategoryBtn = new QPushButton(QStringLiteral("\u2026"), this);
    // Push buttons in a dialog are auto-default, so a focused one would take Enter. Turning that
    // off leaves Enter to the OK button, the default one.
    for (QPushButton* button : {m_inputCategoryBtn, m_deleteCategoryBtn, m_refreshCategoryBtn, m_referenceCategoryBtn})
        button->setAutoDefault(false);
    categoryRow->addWidget(m_categoryLabel);
    categoryRow->addWidget(m_categoryListPopUp, 1);
    categoryRow->addWidget(m_inputCategoryBtn);
    categoryRow->addWidget(m_deleteCategoryBtn);
    categoryRow->addWidget(m_refreshCategoryBtn);
    categoryRow->addWidget(m_referenceCategoryBtn);
    layout->addLayout(categoryRow);

    m_choiceRow = new QHBoxLayout;
    layout->addLayout(m_choiceRow);
    m_previewRow = new QHBoxLayout;
    layout->addLayout(m_previewRow, 1);

    auto* buttonRow = new QHBoxLayout;
    m_cancelButton = new QPushButton(platform::localized(key("CANCEL_BTN")), this);
    m_okButton = new QPushButton(platform::localized(key("OK_BTN")), this);
    m_okButton->setDefault(true);
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_cancelButton);
    buttonRow->addWidget(m_okButton);
    layout->addLayout(buttonRow);

    // The activated signal comes only from the user's choice, not from setCurrentIndex, so the
    // methods below can move the popup's row without being called back.
    connect(m_categoryListPopUp, &QComboBox::activated, this, [this](int row) { selectCategory(row); });
    connect(m_inputCategoryBtn, &QPushButton::clicked, this, [this] { inputCategory(); });
    connect(m_deleteCategoryBtn, &QPushButton::clicked, this, [this] { deleteCategory(); });
    connect(m_refreshCategoryBtn, &QPushButton::clicked, this, [this] { refleshCategory(); });
    connect(m_referenceCategoryBtn, &QPushButton::clicked, this, [this] { referenceCategory(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { done(0); });
}

void MaterialCategoryWindow::setupCategories()
{
    makeCategory();
    // Rows 0 and 1 are the root and the favourites, so row 2 is the first of the user's own
    // folders. With three or more rows that one is preselected, with only the two fixed rows the
    // root.
    const int row = m_categoryList.size() >= 3 ? 2 : 0;
    m_categoryListPopUp->setCurrentIndex(row);
    m_selectCategoryIdx = row;
    chackEnabledDeleteCategoryBtn();
    setSelectCategoryPath(m_categoryList.value(row));
}

QString MaterialCategoryWindow::rowTitle(int row) const { return m_categoryListPopUp->itemText(row); }

// Rebuilds both lists from disk. Every path is added together with its popup row, because the
// other methods use a row number of the popup as an index into m_categoryList.
void MaterialCategoryWindow::makeCategory()
{
    m_categoryList.clear();
    m_categoryListPopUp->clear();
    m_categoryList << m_kind.rootFolderPath;
    m_categoryListPopUp->addItem(platform::localized(key("CATEGORY_NO")));
    m_categoryList << m_kind.favoriteFolderPath;
    m_categoryListPopUp->addItem(platform::localized(m_kind.favoriteRowKey));

    const QString favoriteName = QFileInfo(m_kind.favoriteFolderPath).fileName();
    QStringList names = QDir(m_kind.rootFolderPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // The listing includes hidden folders, so names with a leading dot are taken out here. The
    // favourites folder is dropped too when it lies in the root, as it already has row 1.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const QString& name) {
                                   return name.startsWith(QLatin1Char('.')) || name == favoriteName;
                               }),
                names.end());
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& name : names) {
        m_categoryList << QDir(m_kind.rootFolderPath).filePath(name);
        m_categoryListPopUp->addItem(name);
    }

    // The remembered row may no longer exist after folders went away: row 4 of a list that now has
    // four rows becomes row 3. The list holds at least the two fixed rows, so the last row is a
    // valid one.
    if (m_selectCategoryIdx < 0 || m_selectCategoryIdx >= m_categoryList.size())
        m_selectCategoryIdx = m_categoryList.size() - 1;
    m_categoryListPopUp->setCurrentIndex(int(m_selectCategoryIdx));
    setSelectCategoryPath(m_categoryList.value(int(m_selectCategoryIdx)));
    chackEnabledDeleteCategoryBtn();
}

void MaterialCategoryWindow::selectCategory(int row)
{
    m_categoryListPopUp->setCurrentIndex(row);
    chackEnabledDeleteCategoryBtn();
    m_selectCategoryIdx = row;
    setSelectCategoryPath(m_categoryList.value(row));
}

void MaterialCategoryWindow::refleshCategory()
{
    // The title is remembered, not the row, because folders added or removed on disk shift the
    // rows of the sorted list. If the title is gone, the row makeCategory settled on stays
    // selected.
    const QString title = rowTitle(m_categoryListPopUp->currentIndex());
    makeCategory();
    const int row = m_categoryListPopUp->findText(title);
    if (row >= 0)
        selectCategory(row);
    else
        setSelectCategoryPath(m_categoryList.value(m_categoryListPopUp->currentIndex()));
}

void MaterialCategoryWindow::referenceCategory() { TKRUtils::revealFolder(m_kind.rootFolderPath); }

void MaterialCategoryWindow::inputCategory()
{
    const std::optional<QString> name = askName(platform::localized(key("CATEGORY_LBL")));
    if (!name)
        return;
    const QString path = QDir(m_kind.rootFolderPath).filePath(*name);
    // A plain file of that name also counts as taken, since no folder could be made in its place.
    if (QFileInfo::exists(path)) {
        platform::alertWithButtonKeys(platform::localized(key("FAILED_ERR_MAKE_CATEGORY_TITLE")),
                                      platform::localized(key("FAILED_ERR_MAKE_CATEGORY_SAME")).arg(*name),
                                      {QStringLiteral("STR_COMMON_OK_BTN")});
        return;
    }
    // A folder that cannot be made is simply missing from the rebuilt list.
    QDir().mkdir(path);
    makeCategory();
    // The path was built from root and name just as makeCategory builds its entries, so the
    // strings match. If the folder was not made the index is -1 and the row makeCategory chose
    // stays.
    const int row = int(m_categoryList.indexOf(path));
    if (row >= 0)
        selectCategory(row);
}

void MaterialCategoryWindow::deleteCategory()
{
    // The answer is the index of the button pressed: 0 is delete, and any other answer leaves the
    // folder alone.
    if (platform::alertWithButtonKeys(platform::localized("STR_PAIN_COMMON_DELETE_TITLE"),
                                      platform::localized(key("DELETE_CATEGORY_MSG")),
                                      {QStringLiteral("STR_PAIN_COMMON_DELETE_OK"),
                                       QStringLiteral("STR_PAIN_COMMON_DELETE_CANCEL")})
        != 0)
        return;
    const int row = m_categoryListPopUp->currentIndex();
    const QString title = rowTitle(row);
    const QString path = QDir(m_kind.rootFolderPath).filePath(title);
    // An empty title would make the path the root folder itself, so it has to stop here, before
    // the recursive removal.
    if (title.isEmpty() || !QFileInfo::exists(path))
        return;
    if (QDir(path).removeRecursively()) {
        // Set before the rebuild, which selects this row: deleting row 3 moves to row 2, and
        // deleting row 2 moves to the favourites.
        m_selectCategoryIdx = row - 1;
        makeCategory();
    } else {
        platform::alertWithButtonKeys(platform::localized(key("DELETE_ERR_CATEGORY_TITLE")),
                                      platform::localized(key("DELETE_ERR_CATEGORY_MSG")).arg(title),
                                      {QStringLiteral("STR_COMMON_OK_BTN")});
    }
}

// Goes by the title shown in the popup, so the popup must already be on the new row when this is
// called.
void MaterialCategoryWindow::chackEnabledDeleteCategoryBtn()
{
    const QString title = rowTitle(m_categoryListPopUp->currentIndex());
    m_deleteCategoryBtn->setEnabled(title != platform::localized(key("CATEGORY_NO"))
                                    && title != platform::localized(m_kind.favoriteRowKey));
}

// True when the name may be used. The checks run in order: the file path is only built and looked
// up once the name is neither empty nor refused by checkInputString.
bool MaterialCategoryWindow::isValidSaveNameString(const QString& name)
{
    if (name.isEmpty()) {
        platform::alertWithButtonKeys(platform::localized(key("INPUT_ERR_TITLE")),
                                      platform::localized(key("INPUT_ERR_MSG")), {key("INPUT_ERR_OK_BTN")});
        return false;
    }
    // Keeps "/" and a leading "." out, so category and file paths stay inside the root.
    if (!TKRUtils::checkInputString(name)) {
        platform::alertWithButtonKeys(platform::localized(key("FAILED_ERR_MAKE_CATEGORY_TITLE")),
                                      platform::localized("STR_FILE_CREATE_FOLDER_WARNING_SPECIAL_TEKENS"),
                                      {QStringLiteral("STR_COMMON_OK_BTN")});
        return false;
    }
    // An existing file is no error but a question: the first button, index 0, accepts the name and
    // any other answer refuses it.
    if (QFileInfo::exists(outputFilePath(name))) {
        return platform::alertWithButtonKeys(platform::localized(key("OVERWRITE_WARNING_TITLE")),
                                             platform::localized(key("OVERWRITE_WARNING_MSG")),
                                             {key("OVERWRITE_WARNING_OK_BTN"), key("OVERWRITE_WARNING_CANCEL_BTN")})
            == 0;
    }
    return true;
}

QString MaterialCategoryWindow::outputFilePath(const QString& name) const
{
    QString fileName = name;
    // Only the part after the last dot counts, in any case. For the extension "txt", "set" becomes
    // "set.txt", "set.TXT" stays as it is and "set.v2" becomes "set.v2.txt".
    if (QFileInfo(name).suffix().compare(m_kind.extension, Qt::CaseInsensitive) != 0)
        fileName += QLatin1Char('.') + m_kind.extension;
    return QDir(m_selectCategoryPath).filePath(fileName);
}

void MaterialCategoryWindow::rebuildForFolderEvents(const QStringList& pathArray)
{
    // Only the last folder name is compared, so the root is recognised however the event spells
    // the path leading to it. Cleaning the path drops a trailing slash, which would otherwise
    // leave an empty name.
    const QString rootName = QFileInfo(QDir::cleanPath(m_kind.rootFolderPath)).fileName();
    for (const QString& path : pathArray) {
        if (QFileInfo(QDir::cleanPath(path)).fileName() == rootName) {
            // One rebuild covers all the reported paths, so the loop ends at the first match.
            makeCategory();
            return;
        }
    }
}

// Gives no value when the dialog cannot be made or ends with anything but 1. The name check is
// handed to the dialog and not repeated here.
std::optional<QString> MaterialCategoryWindow::askName(const QString& title)
{
    std::unique_ptr<GeneralEnterWindow> dialog = canvas::makeEnterWindow(2, this);
    if (!dialog)
        return std::nullopt;
    dialog->setCheckOption(GeneralEnterWindow::EnterValueCheck::kCustom);
    dialog->setCustomCheckMethod([this](const QString& text) { return isValidSaveNameString(text); });
    if (dialog->doModal(title, QString(), QString()) != 1)
        return std::nullopt;
    return dialog->stringValue();
}

} // namespace output
