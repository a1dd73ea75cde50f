#pragma once

class QVBoxLayout;
class QWidget;

namespace velorina {

class FormBinder;
class ReportKinds;
class UsrRelAniversarioSede;

// The report console's kinds for the church's people: tithes, inactive members and former
// pastors, officers, pastors and the statistics sheet; and their preview lists.
void addChurchListKinds(QWidget* console, ReportKinds& kinds);
void addChurchListPreviews(QWidget* console, QVBoxLayout* lists);
void wireChurchLists(FormBinder& bind, UsrRelAniversarioSede& screen);

}  // namespace velorina
