#pragma once

#include "autolayout/TKRAutolayoutPageThumbnailView.h"
#include "platform/NotificationCenter.h"

#include <QWidget>

#include <memory>

class QScrollArea;
class TKRAlbumObject;

// The background of the page area: a one-point grey frame around the pages.
class TKRAutolayoutPageContentView : public QWidget {
public:
    explicit TKRAutolayoutPageContentView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The autolayout window's page area: the page view in its scroll area on the
// framed background. The window talks to the page view through it.
class TKRAutolayoutPageViewController : public TKRAutolayoutPageContentView {
public:
    explicit TKRAutolayoutPageViewController(QWidget* parent = nullptr);
    ~TKRAutolayoutPageViewController() override;

    TKRAutolayoutPageThumbnailView* thumbView() const { return m_thumbView; }
    QScrollArea* scrollView() const { return m_scrollView; }

    // Takes the album; fromOrganizerOrTemplate keeps the book's page count.
    void setInitialOrgData(const std::shared_ptr<TKRAlbumObject>& album, bool fromOrganizerOrTemplate);
    void setLayoutBoxThumbnail(const QList<autolayout::LayoutSetEntry>& entries);
    void setBoxOfOrganizer(const QList<QStringList>& allotment);
    QList<QList<std::shared_ptr<TKROrganizerData>>> sortedThumbnailsAtOrganizerData() const;
    TKRPageObject::ObjectList allPageThumbnailBoxObject() const;
    QString selectedXmlpageset() const;
    bool isEdited() const;
    void setEdited();
    void cancelEdited();
    bool isEditedBoxLayoutSet() const;
    bool isVisibleSelectBoxWndCtrlFlag() const;
    void setApplyOptionSettingsFlag(bool apply);
    void cancelOperateThumbnailItemThread();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TKRAutolayoutPageThumbnailView* m_thumbView = nullptr;
    QScrollArea* m_scrollView = nullptr;
    platform::ObserverGuard m_showChangeObserver;
};
