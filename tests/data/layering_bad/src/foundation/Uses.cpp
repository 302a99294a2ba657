#include "foundation/Uses.h"
#include <QWidget>
#include <QString>
