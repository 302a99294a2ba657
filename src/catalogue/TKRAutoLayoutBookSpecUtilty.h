#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// What the autolayout asks of the book index when it changes the page count of
// the open book: which page counts the book may be converted to, and how the
// service words them. Built once from the index, the current book's spec and
// the user defaults of that moment; never refreshed.
//
//   TKRAutoLayoutBookSpecUtilty books;
//   const QString text = books.getBookPageRaw("p32").value_or(pageValue);
class TKRAutoLayoutBookSpecUtilty {
public:
    // Reads the index of the user's office and the current book's conversion
    // targets; never fails (the lists may be empty).
    TKRAutoLayoutBookSpecUtilty();

    // The raw text of the first target page item whose code equals pageCode
    // exactly; nullopt when no target offers it.
    std::optional<QString> getBookPageRaw(const QString& pageCode) const;

    const QVariantMap& bookIndexDict() const { return m_bookIndexDict; }
    const QVariantMap& bookSpecDict() const { return m_bookSpecDict; }
    const QVariantList& convPageArray() const { return m_convPageArray; }

private:
    QVariantMap m_bookIndexDict;
    QVariantMap m_bookSpecDict;
    QVariantList m_convPageArray;
};
