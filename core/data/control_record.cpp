/*
 * Builds a control record that counts no players: with NextRecord 2, countsPlayer refuses every
 * ID.
 */
#include "core/data/control_record.h"

namespace bsk {

ControlRecord newControlRecord() {
    ControlRecord control;
    PlayerRecord(control.bytes).setText(TextField::LastName, kControlRecordName);
    control.setNextRecord(kFirstPlayerRecord);
    return control;
}

}  // namespace bsk
