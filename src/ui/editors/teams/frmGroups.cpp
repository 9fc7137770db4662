/*
 * Fills the generic reference list with groups: its captions, the list's object name, two column
 * headers with their widths, and the row texts, names and numbers. Update opens frmGroup modally
 * on the chosen group. Delete goes through two refusal checks and a question before deleteRow,
 * then the list is reloaded.
 */
#include "editors/teams/frmGroups.h"

#include "data/Feedback.h"
#include "editors/teams/frmGroup.h"
#include "kit/EditorKit.h"
#include "rules/DeleteChecks.h"

#include <QTreeWidget>

frmGroups::frmGroups(QWidget* parent)
    : ReferenceList({QStringLiteral("Groups"),
                     QStringLiteral("Groups"),
                     QStringLiteral("lvwGroups"),
                     {QStringLiteral("Groups"), QStringLiteral("Group"), QStringLiteral("Number Cars/Drivers")},
                     {200, 140},
                     360},
                    parent) {}

frmGroups::~frmGroups() = default;

QStringList frmGroups::rowTexts(const cGroup& group) const {
    // A maxNmbr below 0 means no limit. Example: -1 shows "No Limit" and 12 shows "12".
    return {group.groupName(), group.maxNmbr() >= 0 ? QString::number(group.maxNmbr()) : QStringLiteral("No Limit")};
}

QString frmGroups::rowName(const cGroup& group) const {
    return group.groupName();
}

void frmGroups::edit(cGroup& group) {
    frmGroup editor(this);
    editor.showWith(group);
}

void frmGroups::deleteGroup() {
    cGroup* group = selectedGroup();
    if (!group)
        return;
    const QString name = group->groupName();
    const int nmbr = group->groupNmbr();
    // A shipped group is refused first in a plain box, then a group in use is refused as a
    // validation message. Only a group that passes both reaches the question.
    if (const QString refusal = shippedGroupRefusal(nmbr, name); !refusal.isEmpty()) {
        showPlainBox(refusal);
        return;
    }
    if (const QString refusal = groupInUseRefusal(nmbr, name); !refusal.isEmpty()) {
        showValidation(refusal);
        return;
    }
    // Only Yes deletes; No and Cancel both leave the group as it is.
    if (askQuestion(QStringLiteral("Are you sure you want to delete Group ") + name, QStringLiteral("Quorvanti"),
                    MsgButtons::YesNoCancel) != AnswerYes)
        return;
    group->deleteRow();
    reload(-1); // the row that takes its place is chosen
}
