#pragma once
#include <QWidget>
#include "settings/Store.h"
