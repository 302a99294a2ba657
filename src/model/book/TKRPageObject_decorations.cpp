#include "model/book/TKRPageObject.h"

void TKRPageObject::setBoard(const QString& path, const QString& originalPath, bool templateFlag, bool registerUndo)
{
    if (!path.isEmpty() && path == m_boardImagePath)
        return;
    UndoGroup step(m_undoMan);
    const QString previousPath = m_boardImagePath;
    const QString previousOriginalPath = m_boardOriginalPath;
    const bool previousTemplateFlag = m_isBoardTemplateImage;
    m_boardImagePath = path;
    m_boardOriginalPath = originalPath;
    m_isBoardTemplateImage = templateFlag;
    m_boardImage = QImage();
    m_drawBoardImage = QImage();
    if (registerUndo) {
        this->registerUndo([this, previousPath, previousOriginalPath, previousTemplateFlag] {
            setBoard(previousPath, previousOriginalPath, previousTemplateFlag);
        });
    }
    thumbnailRedraw();
}
