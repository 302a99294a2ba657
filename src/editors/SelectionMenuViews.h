#pragma once

#include "editors/RectMenuPane.h"

namespace editors {

// The panes of a selection as a whole: X, Y, W, H and the angle, no colour and
// no shape-kind buttons.
class SelectionMenuView : public RectMenuPane {
    Q_OBJECT
public:
    QVariantMap getDataInfo() const override { return rectDataInfo(); }
    void resetLocate() override;
    void setCreateObjectMenuEditable(bool editable) override { setRectEditable(editable); }

protected:
    SelectionMenuView(int objectType, QWidget* parent);
};

// Several selected objects of different kinds, moved and resized as one.
class HeteroMenuView : public SelectionMenuView {
    Q_OBJECT
public:
    static constexpr int kHeteroType = 6;

    explicit HeteroMenuView(QWidget* parent = nullptr) : SelectionMenuView(kHeteroType, parent) {}

    void setDataInfo(const QVariantMap& info) override;
};

// A group. Its fields are always enabled, and Return in W or H keeps the
// group's proportion whatever the interlock switch says.
class GroupMenuView : public SelectionMenuView {
    Q_OBJECT
public:
    static constexpr int kGroupType = 7;

    explicit GroupMenuView(QWidget* parent = nullptr) : SelectionMenuView(kGroupType, parent) {}

    void setDataInfo(const QVariantMap& info) override;

protected:
    bool keepsProportion() const override { return true; }
};

} // namespace editors
