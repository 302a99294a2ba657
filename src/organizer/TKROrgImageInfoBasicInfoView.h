#pragma once

#include <QString>
#include <QVariantMap>
#include <QWidget>

class QLabel;

// The basic facts of the active photo: file name, pixel size, file size,
// shooting date and colour profile. A value that cannot be told shows the
// empty mark.
class TKROrgImageInfoBasicInfoView : public QWidget {
public:
    explicit TKROrgImageInfoBasicInfoView(QWidget* parent = nullptr);

    // The photo's path, its file attributes and image properties as the
    // thumbnail item keeps them, and its shooting-date text. The pixel size is
    // turned for EXIF orientations 5 to 8.
    void setImageInfo(const QString& path, const QVariantMap& fileInfo, const QVariantMap& imageInfo,
                      const QString& shotDateString);

    // The empty mark, as the string table writes it.
    static QString emptyMark();

    QLabel* fileNameValue() const { return m_fileNameValue; }
    QLabel* imageSizeValue() const { return m_ImageSizeValue; }
    QLabel* fileSizeValue() const { return m_fileSizeValue; }
    QLabel* shotDateValue() const { return m_shotDateValue; }
    QLabel* fileProfileValue() const { return m_fileProfileValue; }

private:
    QLabel* m_fileNameLabel = nullptr;
    QLabel* m_fileNameValue = nullptr;
    QLabel* m_ImageSizeLabel = nullptr;
    QLabel* m_ImageSizeValue = nullptr;
    QLabel* m_fileSizeLabel = nullptr;
    QLabel* m_fileSizeValue = nullptr;
    QLabel* m_shotDateLabel = nullptr;
    QLabel* m_shotDateValue = nullptr;
    QLabel* m_fileProfileLabel = nullptr;
    QLabel* m_fileProfileValue = nullptr;
};
