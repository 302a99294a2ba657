#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// One photo of a collaboration's selection: the folder that lists it, its path
// and the rating, colour label and rotation the customer gave it, with the
// keywords that stand for label and rating in the organizer. A plain value.
class TKRPirolexCollaboItem {
public:
    // Colour labels.
    enum Label : qint64 { LabelRed = 1, LabelYellow = 2, LabelGreen = 3, LabelBlue = 4 };

    void setCategory(const QString& category) { m_category = category; }
    const QString& categoryName() const { return m_category; }
    void setFilePath(const QString& path) { m_filePath = path; }
    const QString& filePath() const { return m_filePath; }
    // Any code; only 1-4 name a colour.
    void setLable(qint64 label) { m_label = label; }
    qint64 label() const { return m_label; }
    // Any value; only 1-5 are stars.
    void setRate(qint64 rate) { m_rate = rate; }
    qint64 rate() const { return m_rate; }
    // The rotation code: 2, 3 and 4 turn by 90, 180 and 270 degrees.
    void setAngle(qint64 code) { m_angle = code; }
    qint64 angleCode() const { return m_angle; }
    // Degrees; 0.0 for every code but 2, 3 and 4.
    double angle() const;

    // Appends the label's keyword, then the rating's, each when there is one.
    // Called once, after label and rating are set.
    void setKeywords();
    const QStringList& keywords() const { return m_keywords; }

    // The keyword of a colour label or a rating; empty for other codes.
    static QString getLabelString(qint64 label);
    static QString getRateString(qint64 rate);

    // The photos of a collaboration dictionary ("pirolexFileArray"), in file
    // order; none when it holds none.
    static QList<TKRPirolexCollaboItem> itemsOf(const QVariantMap& pirolexInfoDict);

    friend bool operator==(const TKRPirolexCollaboItem&, const TKRPirolexCollaboItem&) = default;

private:
    QString m_category;
    QString m_filePath;
    qint64 m_label = 0;
    qint64 m_rate = 0;
    qint64 m_angle = 0;
    QStringList m_keywords;
};

Q_DECLARE_METATYPE(TKRPirolexCollaboItem)
