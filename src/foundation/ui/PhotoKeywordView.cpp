/*
 * Edits the keywords of one photo file and keeps the list in step with it. The table's model holds
 * no data but reads the view's array. An ended edit, the delete button and the add button all lead
 * to replaceKeywords(), which writes and announces, then calls setKeywords() with what is to be
 * shown; that is the one place where the array changes and the model is told. The delete button is
 * no widget but a picture in the second column, drawn through a display hook from m_pressedRow and
 * the mouse position.
 */
#include "foundation/ui/PhotoKeywordView.h"

#include "foundation/IslFilter.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/MouseOverTableView.h"
#include "foundation/ui/TKRConboBoxEx.h"
#include "foundation/UiPictures.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace {

QPixmap photoKeywordImage(const QString& name)
{
    return foundation::uiPixmap(name);
}

QColor photoKeywordTextColour()
{
    return QColor::fromRgbF(0.2f, 0.2f, 0.2f);
}

// The list's rows are the view's keywords; an edit that ends is handed to the
// view, which decides and shows the result itself.
class PhotoKeywordListModel : public QAbstractTableModel {
public:
    explicit PhotoKeywordListModel(PhotoKeywordView* view)
        : QAbstractTableModel(view)
        , m_view(view)
    {
    }

    int rowCount(const QModelIndex& parent) const override
    {
        // The table is flat: a valid parent is a cell, and cells have no children.
        return parent.isValid() ? 0 : int(m_view->keywordsArray().size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The view's array changes before reload() tells the table, so an index from a longer old
        // list can still come in.
        if (!index.isValid() || index.row() >= m_view->keywordsArray().size())
            return {};
        if (index.column() == PhotoKeywordView::kKeywordsColumn) {
            switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole: return m_view->keywordsArray().at(index.row());
            case Qt::ForegroundRole: return photoKeywordTextColour();
            default: return {};
            }
        }
        // The button column gives no data; its picture comes from the display hook set in the
        // view's constructor.
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        if (index.column() == PhotoKeywordView::kKeywordsColumn)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || index.column() != PhotoKeywordView::kKeywordsColumn)
            return false;
        m_view->editingDidEnd(index.row(), value.toString());
        // True even when the view refuses the text: no reload follows then, and data() goes on
        // giving the old keyword.
        return true;
    }

    // With an unchanged row count, such as after renaming one of three keywords, dataChanged
    // covers rows 0 to 2 and the selection survives. Another count needs a reset, and so does an
    // empty list, which has no cell to name in dataChanged.
    void reload(bool sameRows)
    {
        if (sameRows && rowCount({}) > 0) {
            emit dataChanged(index(0, 0), index(rowCount({}) - 1, columnCount({}) - 1));
            return;
        }
        beginResetModel();
        endResetModel();
    }

private:
    PhotoKeywordView* m_view;
};

} // namespace

PhotoKeywordView::PhotoKeywordView(Texts texts, QWidget* parent)
    : QWidget(parent)
    , m_texts(std::move(texts))
{
    QPalette textPalette = palette();
    textPalette.setColor(QPalette::WindowText, photoKeywordTextColour());
    textPalette.setColor(QPalette::Text, photoKeywordTextColour());

    m_keywordListLabel = new QLabel(platform::localized(m_texts.keywordListKey), this);
    m_keywordListLabel->setPalette(textPalette);

    m_keywordList = new MouseOverTableView(this);
    auto* model = new PhotoKeywordListModel(this);
    m_model = model;
    // The model goes in before the headers are set up, because a resize mode for a single column
    // needs that column to exist.
    m_keywordList->setModel(model);
    m_keywordList->horizontalHeader()->hide();
    m_keywordList->verticalHeader()->hide();
    m_keywordList->setShowGrid(false);
    m_keywordList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_keywordList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_keywordList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::SelectedClicked);
    m_keywordList->setWordWrap(false);
    const QPixmap minus = photoKeywordImage(QStringLiteral("keyword_btn_minus"));
    m_keywordList->verticalHeader()->setDefaultSectionSize(qMax(20, minus.height() + 4));
    m_keywordList->horizontalHeader()->setSectionResizeMode(kKeywordsColumn, QHeaderView::Stretch);
    m_keywordList->horizontalHeader()->setSectionResizeMode(kButtonColumn, QHeaderView::Fixed);
    m_keywordList->horizontalHeader()->resizeSection(kButtonColumn, qMax(24, minus.width() + 8));
    m_keywordList->setCellDisplayHook([this](QStyleOptionViewItem& option, const QModelIndex& index) {
        if (index.column() != kButtonColumn)
            return;
        // Asked for at each drawing, so a repaint of the cell is enough to show a hover or a
        // press.
        const QPixmap image = deleteButtonImage(index.row());
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.icon = QIcon(image);
        option.decorationSize = image.size();
        option.decorationAlignment = Qt::AlignCenter;
        option.decorationPosition = QStyleOptionViewItem::Top;
        option.text.clear();
        // The button keeps its own picture in a selected row.
        option.state.setFlag(QStyle::State_Selected, false);
        option.state.setFlag(QStyle::State_HasFocus, false);
    });
    m_keywordList->viewport()->installEventFilter(this);
    // Pressing only marks the row and repaints its button; the deletion waits for clicked, which
    // Qt sends when the mouse is released over the same cell.
    QObject::connect(m_keywordList, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        if (index.column() != kButtonColumn)
            return;
        m_pressedRow = index.row();
        m_keywordList->viewport()->update(m_keywordList->visualRect(index));
    });
    QObject::connect(m_keywordList, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == kButtonColumn)
            deleteKeyword(index.row());
    });

    m_addFromListLabel = new QLabel(this);
    m_addFromListLabel->setPalette(textPalette);
    m_addFromListLabel->hide();
    m_addFromComboBox = new TKRConboBoxEx(this);
    m_addFromComboBox->setPalette(textPalette);
    // Enter in the box must not add the typed text to its items, which come from setKeywordsList()
    // alone.
    m_addFromComboBox->setInsertPolicy(QComboBox::NoInsert);
    m_addFromComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_addFromComboBox->setMinimumContentsLength(6);
    m_addFromComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    m_addKeywordButton = new MouseOverButton(this);
    m_addKeywordButton->setImage(photoKeywordImage(QStringLiteral("keyword_btn_plus")));
    m_addKeywordButton->setNormalImage(photoKeywordImage(QStringLiteral("keyword_btn_plus")));
    m_addKeywordButton->setAlternateImage(photoKeywordImage(QStringLiteral("keyword_btn_plus_pus")));
    m_addKeywordButton->setDisabledImage(photoKeywordImage(QStringLiteral("keyword_btn_plus_dis")));
    m_addKeywordButton->setMouseOverImage(photoKeywordImage(QStringLiteral("keyword_btn_plus_hov")));
    QObject::connect(m_addKeywordButton, &QAbstractButton::clicked, this, [this] { addKeywordFromList(); });

    auto* addRow = new QHBoxLayout;
    addRow->setContentsMargins(0, 0, 0, 0);
    addRow->setSpacing(4);
    addRow->addWidget(m_addFromListLabel);
    addRow->addWidget(m_addFromComboBox, 1);
    addRow->addWidget(m_addKeywordButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(m_keywordListLabel);
    layout->addWidget(m_keywordList, 1);
    layout->addLayout(addRow);

    // Starts in the state without a photo, with the controls disabled. The call touches the list,
    // the box and the button, so it comes after they are built.
    setKeywords({}, {});
}

PhotoKeywordView::~PhotoKeywordView() = default;

void PhotoKeywordView::setKeywords(const QStringList& keywords, const QString& filePath)
{
    // Compared before the array is replaced; afterwards the old count is gone.
    const bool sameRows = keywords.size() == m_keywordsArray.size();
    m_keywordsArray = keywords;
    m_filePath = filePath;
    // A half-typed keyword goes too, so it cannot end up in the next photo.
    m_addFromComboBox->setCurrentIndex(-1);
    m_addFromComboBox->clearEditText();
    m_addFromComboBox->lineEdit()->setPlaceholderText(
        filePath.isEmpty() ? QString() : platform::localized(m_texts.comboTitleKey));
    reloadList(sameRows);
    const bool editable =
        !filePath.isEmpty() && (TKRUtils::isJpegFileWithUti(filePath) || TKRUtils::isTiffFileWithUti(filePath));
    m_addFromComboBox->setEnabled(editable);
    m_addKeywordButton->setEnabled(editable);
    m_keywordList->setEnabled(editable);
}

void PhotoKeywordView::setKeywordsList(const QStringList& keywords)
{
    // Clearing the items also clears the text the box shows; keep it.
    const QString shown = m_addFromComboBox->currentText();
    m_addFromComboBox->clear();
    for (const QString& keyword : keywords) {
        m_addFromComboBox->addItem(keyword);
        m_addFromComboBox->setItemData(m_addFromComboBox->count() - 1, photoKeywordTextColour(), Qt::ForegroundRole);
    }
    // Qt selects the first item added to an empty box, so the selection is taken back. That clears
    // the text again, which is why setEditText() comes last.
    m_addFromComboBox->setCurrentIndex(-1);
    m_addFromComboBox->setEditText(shown);
}

void PhotoKeywordView::addKeywordFromList()
{
    const QString text = m_addFromComboBox->currentText();
    // The comparison is exact: with "sea" in the list, "Sea" is still added, and so is "sea " with
    // a space at the end.
    if (m_filePath.isEmpty() || text.isEmpty() || m_keywordsArray.contains(text, Qt::CaseSensitive))
        return;
    replaceKeywords(m_keywordsArray + QStringList{text});
    m_addFromComboBox->lineEdit()->selectAll();
}

void PhotoKeywordView::deleteKeyword(int row)
{
    // Worked on as a copy, since replaceKeywords() may fall back on the old m_keywordsArray when
    // the write fails.
    QStringList keywords = m_keywordsArray;
    if (row >= 0 && row < keywords.size())
        keywords.removeAt(row);
    replaceKeywords(keywords);
}

void PhotoKeywordView::editingDidEnd(int row, const QString& text)
{
    if (text.isEmpty() || m_keywordsArray.contains(text, Qt::CaseSensitive))
        return;
    if (row < 0 || row >= m_keywordsArray.size())
        return;
    QStringList keywords = m_keywordsArray;
    keywords[row] = text;
    replaceKeywords(keywords);
}

// The array still holds the old list while the file is written and the change announced; the new
// one travels in the notification, and setKeywords() comes last.
void PhotoKeywordView::replaceKeywords(const QStringList& keywords)
{
    if (overwriteKeywords(keywords) || m_texts.keepListOfFailedWrite)
        setKeywords(keywords, m_filePath);
    else
        // The file is as it was: the list shows what it holds, or what the
        // list showed when the file's keywords cannot be read.
        setKeywords(IslFilter::IPTCRecord(m_filePath).value_or(m_keywordsArray), m_filePath);
}

bool PhotoKeywordView::overwriteKeywords(const QStringList& keywords)
{
    // An empty path stops here, before the file is touched, and counts as not written.
    const bool written = !m_filePath.isEmpty() && IslFilter::setIPTCRecord(m_filePath, keywords);
    // The photo lists read the file again; after a failed write only where
    // the pane shows the list all the same, whatever the file holds now.
    if (written || m_texts.keepListOfFailedWrite)
        platform::NotificationCenter::defaultCenter().post(m_texts.replacedNotification, this,
                                                           {{kFilePathKey, m_filePath}, {kKeywordsKey, keywords}});
    return written;
}

QPixmap PhotoKeywordView::deleteButtonImage(int row) const
{
    // The pressed picture needs the mouse still over the pressed row. With row 2 pressed and the
    // mouse dragged to the button of row 3, row 2 shows the plain picture and row 3 the hover one;
    // back on row 2, the pressed one returns.
    const bool underMouse = m_keywordList->mouseOverColumn() == kButtonColumn && row == m_keywordList->mouseOverRow();
    if (row == m_pressedRow && underMouse)
        return photoKeywordImage(QStringLiteral("keyword_btn_minus_pus"));
    if (underMouse)
        return photoKeywordImage(QStringLiteral("keyword_btn_minus_hov"));
    return photoKeywordImage(QStringLiteral("keyword_btn_minus"));
}

void PhotoKeywordView::reloadList(bool sameRows)
{
    // After a reload the same row number can stand for another keyword, so a running press is
    // dropped.
    m_pressedRow = -1;
    // The cast holds because the constructor puts nothing but a PhotoKeywordListModel into
    // m_model.
    static_cast<PhotoKeywordListModel*>(m_model)->reload(sameRows);
}

bool PhotoKeywordView::eventFilter(QObject* watched, QEvent* event)
{
    // The release ends the press before the list turns it into a click.
    if (watched == m_keywordList->viewport() && event->type() == QEvent::MouseButtonRelease && m_pressedRow >= 0) {
        const int row = m_pressedRow;
        m_pressedRow = -1;
        m_keywordList->viewport()->update(m_keywordList->visualRect(m_model->index(row, kButtonColumn)));
    }
    // The event is passed on, not swallowed, so the list still gets the release and can send
    // clicked.
    return QWidget::eventFilter(watched, event);
}

void PhotoKeywordView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
