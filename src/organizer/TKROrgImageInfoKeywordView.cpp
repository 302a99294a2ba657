#include "organizer/TKROrgImageInfoKeywordView.h"

#include "foundation/IslFilter.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/MouseOverTableView.h"
#include "foundation/ui/TKRConboBoxEx.h"
#include "organizer/TKROrgThumbnailViewController.h"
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

namespace {

QPixmap orgKeywordImage(const QString& name)
{
    return QPixmap(QStringLiteral(":/images/%1.png").arg(name));
}

QColor orgKeywordTextColour()
{
    return QColor::fromRgbF(0.2f, 0.2f, 0.2f);
}

// The list's rows are the view's keywords; an edit that ends is handed to the
// view, which decides and shows the result itself.
class OrgKeywordListModel : public QAbstractTableModel {
public:
    explicit OrgKeywordListModel(TKROrgImageInfoKeywordView* view)
        : QAbstractTableModel(view)
        , m_view(view)
    {
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(m_view->keywordsArray().size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_view->keywordsArray().size())
            return {};
        if (index.column() == TKROrgImageInfoKeywordView::kKeywordsColumn) {
            switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole: return m_view->keywordsArray().at(index.row());
            case Qt::ForegroundRole: return orgKeywordTextColour();
            default: return {};
            }
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        if (index.column() == TKROrgImageInfoKeywordView::kKeywordsColumn)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || index.column() != TKROrgImageInfoKeywordView::kKeywordsColumn)
            return false;
        m_view->editingDidEnd(index.row(), value.toString());
        return true;
    }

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
    TKROrgImageInfoKeywordView* m_view;
};

} // namespace

TKROrgImageInfoKeywordView::TKROrgImageInfoKeywordView(QWidget* parent)
    : QWidget(parent)
{
    QPalette textPalette = palette();
    textPalette.setColor(QPalette::WindowText, orgKeywordTextColour());
    textPalette.setColor(QPalette::Text, orgKeywordTextColour());

    m_keywordListLabel = new QLabel(platform::localized("STR_ORG_KEYWORD_LIST"), this);
    m_keywordListLabel->setPalette(textPalette);

    m_keywordList = new MouseOverTableView(this);
    auto* model = new OrgKeywordListModel(this);
    m_model = model;
    m_keywordList->setModel(model);
    m_keywordList->horizontalHeader()->hide();
    m_keywordList->verticalHeader()->hide();
    m_keywordList->setShowGrid(false);
    m_keywordList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_keywordList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_keywordList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::SelectedClicked);
    m_keywordList->setWordWrap(false);
    const QPixmap minus = orgKeywordImage(QStringLiteral("keyword_btn_minus"));
    m_keywordList->verticalHeader()->setDefaultSectionSize(qMax(20, minus.height() + 4));
    m_keywordList->horizontalHeader()->setSectionResizeMode(kKeywordsColumn, QHeaderView::Stretch);
    m_keywordList->horizontalHeader()->setSectionResizeMode(kButtonColumn, QHeaderView::Fixed);
    m_keywordList->horizontalHeader()->resizeSection(kButtonColumn, qMax(24, minus.width() + 8));
    m_keywordList->setCellDisplayHook([this](QStyleOptionViewItem& option, const QModelIndex& index) {
        if (index.column() != kButtonColumn)
            return;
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
    m_addFromComboBox->setInsertPolicy(QComboBox::NoInsert);
    m_addFromComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_addFromComboBox->setMinimumContentsLength(6);
    m_addFromComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    m_addKeywordButton = new MouseOverButton(this);
    m_addKeywordButton->setImage(orgKeywordImage(QStringLiteral("keyword_btn_plus")));
    m_addKeywordButton->setNormalImage(orgKeywordImage(QStringLiteral("keyword_btn_plus")));
    m_addKeywordButton->setAlternateImage(orgKeywordImage(QStringLiteral("keyword_btn_plus_pus")));
    m_addKeywordButton->setDisabledImage(orgKeywordImage(QStringLiteral("keyword_btn_plus_dis")));
    m_addKeywordButton->setMouseOverImage(orgKeywordImage(QStringLiteral("keyword_btn_plus_hov")));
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

    setKeywords({}, {});
}

TKROrgImageInfoKeywordView::~TKROrgImageInfoKeywordView() = default;

void TKROrgImageInfoKeywordView::setKeywords(const QStringList& keywords, const QString& filePath)
{
    const bool sameRows = keywords.size() == m_keywordsArray.size();
    m_keywordsArray = keywords;
    m_filePath = filePath;
    m_addFromComboBox->setCurrentIndex(-1);
    m_addFromComboBox->clearEditText();
    m_addFromComboBox->lineEdit()->setPlaceholderText(
        filePath.isEmpty() ? QString() : platform::localized("STR_ORG_KEYWORD_LIST_TITLE"));
    reloadList(sameRows);
    const bool editable =
        !filePath.isEmpty() && (TKRUtils::isJpegFileWithUti(filePath) || TKRUtils::isTiffFileWithUti(filePath));
    m_addFromComboBox->setEnabled(editable);
    m_addKeywordButton->setEnabled(editable);
    m_keywordList->setEnabled(editable);
}

void TKROrgImageInfoKeywordView::setKeywordsList(const QStringList& keywords)
{
    // Clearing the items also clears the text the box shows; keep it.
    const QString shown = m_addFromComboBox->currentText();
    m_addFromComboBox->clear();
    for (const QString& keyword : keywords) {
        m_addFromComboBox->addItem(keyword);
        m_addFromComboBox->setItemData(m_addFromComboBox->count() - 1, orgKeywordTextColour(), Qt::ForegroundRole);
    }
    m_addFromComboBox->setCurrentIndex(-1);
    m_addFromComboBox->setEditText(shown);
}

void TKROrgImageInfoKeywordView::addKeywordFromList()
{
    const QString text = m_addFromComboBox->currentText();
    if (m_filePath.isEmpty() || text.isEmpty() || m_keywordsArray.contains(text, Qt::CaseSensitive))
        return;
    const QStringList keywords = m_keywordsArray + QStringList{text};
    overwriteKeywords(keywords);
    setKeywords(keywords, m_filePath);
    m_addFromComboBox->lineEdit()->selectAll();
}

void TKROrgImageInfoKeywordView::deleteKeyword(int row)
{
    QStringList keywords = m_keywordsArray;
    if (row >= 0 && row < keywords.size())
        keywords.removeAt(row);
    overwriteKeywords(keywords);
    setKeywords(keywords, m_filePath);
}

void TKROrgImageInfoKeywordView::editingDidEnd(int row, const QString& text)
{
    if (text.isEmpty() || m_keywordsArray.contains(text, Qt::CaseSensitive))
        return;
    if (row < 0 || row >= m_keywordsArray.size())
        return;
    QStringList keywords = m_keywordsArray;
    keywords[row] = text;
    overwriteKeywords(keywords);
    setKeywords(keywords, m_filePath);
}

bool TKROrgImageInfoKeywordView::overwriteKeywords(const QStringList& keywords)
{
    const bool written = !m_filePath.isEmpty() && IslFilter::setIPTCRecord(m_filePath, keywords);
    // The photo lists read the file again, whatever it holds now.
    platform::NotificationCenter::defaultCenter().post(
        organizer::kOrgKeywordReplacedNotification, this,
        {{organizer::kOrgFilePathKey, m_filePath}, {organizer::kOrgKeywordsKey, keywords}});
    return written;
}

QPixmap TKROrgImageInfoKeywordView::deleteButtonImage(int row) const
{
    const bool underMouse = m_keywordList->mouseOverColumn() == kButtonColumn && row == m_keywordList->mouseOverRow();
    if (row == m_pressedRow && underMouse)
        return orgKeywordImage(QStringLiteral("keyword_btn_minus_pus"));
    if (underMouse)
        return orgKeywordImage(QStringLiteral("keyword_btn_minus_hov"));
    return orgKeywordImage(QStringLiteral("keyword_btn_minus"));
}

void TKROrgImageInfoKeywordView::reloadList(bool sameRows)
{
    m_pressedRow = -1;
    static_cast<OrgKeywordListModel*>(m_model)->reload(sameRows);
}

bool TKROrgImageInfoKeywordView::eventFilter(QObject* watched, QEvent* event)
{
    // The release ends the press before the list turns it into a click.
    if (watched == m_keywordList->viewport() && event->type() == QEvent::MouseButtonRelease && m_pressedRow >= 0) {
        const int row = m_pressedRow;
        m_pressedRow = -1;
        m_keywordList->viewport()->update(m_keywordList->visualRect(m_model->index(row, kButtonColumn)));
    }
    return QWidget::eventFilter(watched, event);
}

void TKROrgImageInfoKeywordView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
