#pragma once

#include "foundation/ui/TKRTextFieldEx.h"

// The numeric field of the property panes. An edit that gives the leading
// number more digits than the limit is refused (typed, pasted or dropped), so
// the text stays as it was. Return posts kTextFieldEnterNotification with the
// field as sender and leaves the field in editing, without editingFinished;
// Tab and a click elsewhere end editing as usual.
//
// The field checks its edits with a validator of its own; do not replace it.
class MenuTextField : public TKRTextFieldEx {
public:
    explicit MenuTextField(QWidget* parent = nullptr);

    // The digits of the text's leading number: blanks are skipped, one "-" and
    // one "." are passed over (a "." in first place is not); anything else ends
    // the count. "-1.25" has 3, "1 2 3" has 3, ".5" has 0.
    static int getDigitFromInput(const QString& text);

    // 0 until set.
    void setLimit(int limit) { m_limit = limit; }
    int getLimit() const { return m_limit; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Validator;

    int m_limit = 0;
};
