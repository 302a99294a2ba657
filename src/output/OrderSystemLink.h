#pragma once

#include <QString>

namespace output {

// The Other button of an order task: with the office signed in to the order
// system, hands it the written order (again while it asks for that);
// otherwise opens the service's LINK page of param.
void openOrderSystem(bool isLoginWeb, const QString& param, const QString& orderPath, bool isPdfFile);

} // namespace output
