#pragma once

#include "model/objects/PlacedObject.h"

#include <QPainterPath>

#include <array>

class TKRBaseObject;

// Placed objects of one page bound into a unit that is selected, moved,
// resized and rotated as a whole. The members stay in the page's object list,
// which keeps their stacking order; the group holds further references to them
// in an ordered list of its own, and members may be groups themselves. A group
// stores no frame: it is computed from the members whenever it is asked for.
// Groups are copied but never archived by themselves (the page stores them).
//
// A group never contains itself, directly or through a nested group, and holds
// no object twice: lists that would break this are refused.
class TKRGroupObject : public objects::PlacedObject {
public:
    using Member = std::shared_ptr<objects::PlacedObject>;
    using MemberList = QList<Member>;
    using LeafList = QList<std::shared_ptr<TKRBaseObject>>;

    TKRGroupObject() = default;
    // A group of a copy of the list; null when the list is refused.
    static std::shared_ptr<TKRGroupObject> initWithObjectArray(const MemberList& objects);

    // ---- membership ----
    // Replaces the members with a copy of the list; false, changing nothing,
    // when the list is refused (a null entry, an object twice, or this group).
    bool setContainObjects(const MemberList& objects);
    const MemberList& containObjects() const { return m_containObjects; }
    // The leaf members in member order, nested groups replaced by their leaves.
    LeafList allObjects() const;
    // Every nested group, each one's own nested groups before it.
    QList<std::shared_ptr<TKRGroupObject>> involveObjectArray() const;
    // A direct member, or with isRecursive also any leaf.
    bool isContainGroup(const objects::PlacedObject* object, bool isRecursive) const;
    // Puts withObject at the place of a direct member; false when that is no
    // member or the result would be refused.
    bool replaceObjectInGroup(const objects::PlacedObject* object, const Member& withObject);
    // The last leaf, through the last members; its effect is the group's.
    std::shared_ptr<TKRBaseObject> lastSelectObject() const;
    // Moves the object (a direct member) or the nested group that holds it to
    // the end (or the front) of the members; false when it is not in the group.
    bool setLastSelectObject(const objects::PlacedObject* object);
    bool setFirstSelectObject(const objects::PlacedObject* object);

    std::shared_ptr<TKRGroupObject> copy() const;
    std::shared_ptr<objects::PlacedObject> copyObject() const override { return copy(); }

    // ---- inner selection: leaves selected inside the selected group ----
    // Adds a leaf of the group not selected yet; anything else changes nothing.
    void addDrawTrackerObject(const objects::PlacedObject* object);
    void removeDrawTrackerObject(const objects::PlacedObject* object);
    void removeAllDrawTrackerObjects() { m_drawTrackerObjects.clear(); }
    const LeafList& drawTrackerObjects() const { return m_drawTrackerObjects; }

    // ---- kind and capabilities: from the leaves ----
    int objectType() const override;
    bool canMove() const override;
    bool canResize() const override;
    bool canReverse() const override;
    // Lines count as able: the group turns them by their points.
    bool canRotate() const override;

    // ---- geometry ----
    // The smallest frame aligned with the group's rotation that holds the
    // leaves, unrotated about its centre on the page; the zero rectangle
    // without leaves.
    QRectF getRect() const override { return getRealRect(); }
    QRectF getRealRect() const override;
    // Scales the leaves into the new frame; an axis on which the group has no
    // size keeps the leaves' sizes.
    void setRect(const QRectF& rect) override;
    // The group's own property (its angle), then the frame.
    void setRect(const QRectF& rect, const QVariantMap& withAttributes) override
    {
        setAttributes(withAttributes);
        setRect(rect);
    }
    QRectF getRectResizeStart() const override { return m_rectResizeStart; }
    QRectF getRectAndAttributes(QVariantMap* attributes) const override;
    QRectF getRealRectAndAttributes(QVariantMap* attributes) const override;
    double rotateDegree() const override { return m_rotateDegree; }
    // The members are not moved.
    void setRotateDegree(double degree) override;
    double rotateDegreeStart() const { return m_rotateDegreeStart; }
    void setRotateDegreeStart(double degree);
    // Turns the group with its members about its centre.
    void setRotateDegreeAndObjectMove(double degree);
    QSizeF realObjectSize() const override;
    void setRealObjectSize(const QSizeF& size) override;

    // ---- flags: a group is never locked, flipped or a description ----
    bool isLocked() const override { return false; }
    void setLocked(bool) override {}
    bool isSelected() const override { return m_isSelected; }
    void setSelected(bool selected) override { m_isSelected = selected; }
    bool isDescription() const override { return false; }
    void setIsDescription(bool) override {}
    void setGroupResize(bool) override {}
    // Passed on to every direct member.
    void drawSelect(bool select, bool preview, bool previewSmallThumbnail, bool exportDraw, bool draggingObj,
                    bool autolayout) override;
    void reverceHorz() override {}
    void reverceVert() override {}
    bool isHReverse() const override { return false; }
    bool isVReverse() const override { return false; }

    // ---- drawing, trackers and hit test ----
    // The page draws the members; the group draws nothing.
    bool drawObject(QPainter&, const QRectF&, const QRectF&, double, double, double, bool, bool) override
    {
        return true;
    }
    // Corner and rotation handles about the group's view frame, turned by its
    // rotation; drawn only with isDrawTracker.
    void drawTracker(QPainter& painter, const QRectF& viewFrame, bool isActive, bool isInGroup,
                     bool isDrawTracker) override;
    int hitTest(const QPointF& viewPoint) const override;
    const QList<QPointF>& getTrackerPointArray() const override { return m_trackerPointArray; }
    const QPainterPath& trackerPath(int index) const { return m_trackerPaths.at(index); }
    double getTrackerCorrectionAngle(int handle) const override;

    // ---- handle drags ----
    // The page starts the leaves' own drags first.
    void startHandringTracekrWith(int handle) override;
    int handringTrackerNumber() const override { return -1; }
    bool isResizing() const override { return false; }
    bool isRotated() const override { return false; }
    void endHandringTracker() override;
    void cancelHandringTracker() override;
    // A corner drag by a move along the group's unrotated axes, always keeping
    // the start frame's proportions; the leaves resize with it from where the
    // drag began. Nothing before the first drag, nothing for other handles.
    void resizeObject(const QPointF& delta, int byResizeClip, quint64 modifyFlags, bool draggDirIsH,
                      const QPointF& moveValueToCenter) override;
    // Turns the group and its leaves about the centre where the drag began.
    void rotateObject(double delta, quint64 modifyFlags) override;
    // Corner handles only, always proportional, no smart-guide point.
    QPointF getRealMoveValueFor(const QPointF& mouse, int byResizeClip, quint64 modifyFlags, bool draggDirIsH,
                                ObjectsSnappingPage& pageObject) const override;

    // ---- effects: those of the last leaf ----
    std::shared_ptr<ImageEffect> imageEffect() const override;
    void setImageEffect(std::shared_ptr<ImageEffect> effect) override;
    void setImageEffectParts(const ImageEffect& source) override;

    // ---- property dictionary: "AppMenuAngle" only ----
    QVariantMap attributes() const override;
    void setAttributes(const QVariantMap& attributes) override;
    void setAttribute(const QVariant& value, const QString& forKey) override;
    QVariant attribute(const QString& key) const override;

    // ---- the page looks after its members' colours and files ----
    void changeColorSpace(const platform::ColorSpaceRef&) override {}
    void releaseWithoutMinimumInfo() override {}
    void moveToCacheDirectoryForAllImageFile() override {}
    QVariantMap allImageFilePath() const override { return {}; }
    void setAllImageFilePath(const QVariantMap&) override {}

private:
    static bool isAcceptable(const TKRGroupObject* group, const MemberList& objects);
    bool moveMember(const objects::PlacedObject* object, bool toEnd);

    MemberList m_containObjects;
    LeafList m_drawTrackerObjects;
    double m_rotateDegree = 0;
    double m_rotateDegreeStart = 0;
    std::array<QPainterPath, 13> m_trackerPaths;
    bool m_isSelected = false;
    QRectF m_rectResizeStart;
    // The body's corners as last drawn: top left, top right, bottom left,
    // bottom right of the unrotated frame.
    QList<QPointF> m_trackerPointArray;
};
