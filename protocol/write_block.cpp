/*
 * Copies the edited block, then overwrites only the parts an edit may not decide; neither argument
 * is changed.
 */
#include "protocol/write_block.h"

#include "protocol/gateway_facts.h"

DeviceParams PrepareWriteBlock(const DeviceParams& read, const DeviceParams& edited)
{
    DeviceParams block = edited;
    block.highBaudRelay = read.highBaudRelay;
    block.extendedModes = read.extendedModes;
    block.reserved7 = 0;
    block.reserved15 = 0;
    block.hartDataSel &= HART_DATA_SEL_MASK;
    return block;
}
