/*
 * Searches the VISA resources on a pool thread for instruments of the family: find starts
 * FindVISAinstruments, which opens each INSTR resource and identifies it by its *IDN? reply or by
 * its manufacturer and model attributes. Each carrier found is opened again through the zqtavrin
 * driver so that its slots can be read. Each hit goes through report, which hands a found signal
 * to the object's thread through ThreadHandOver and collects the module; finish hands over the
 * whole list when the loop ends or a setup call fails. The destructor waits on m_run, so the run
 * does not outlive the object.
 */
#include "hardware/autosearch.h"

#include "hardware/threadhandover.h"
#include "visa.h"
#include "zqtavrin.h"

#include <QByteArray>
#include <QtConcurrent>

#include <cstring>

namespace {

// Asks only for INSTR resources whose name holds a digit followed by two more parts, e.g.
// GPIB0::5::INSTR.
const char resourceExpression[] = "?*[0-9]?*::?*::INSTR";
const char carrierIdnWord[] = "ZQTAVRIN";
const char powerSupplyIdnWord[] = "ZQVOLTA";
// viLock waits at most this long for another session's exclusive lock; an instrument still held
// after that is skipped.
constexpr ViUInt32 identificationLockTimeoutMs = 2000;
// The reply is read with a width, so an instrument that talks too much cannot overrun it.
// The width is one short of the buffer: libraries differ on whether it counts the terminating
// NUL, and the NUL must fit either way.
constexpr int idnBufferSize = 256;
const char idnReadFormat[] = "%255t";
static_assert(idnBufferSize == 256, "the read width in idnReadFormat must be the buffer less one");

// Bits 12 to 15 carry revision information, not the model.
constexpr quint32 modelBitsMask = ~quint32(0xF000);

struct CarrierModel
{
    unsigned short manufacturerId;
    quint32 modelCode;
};

// Compared with the masked model code, so these codes keep bits 12 to 15 clear; e.g. a read 0x310D
// masks to 0x10D and matches {0xE76, 0x10D} when the manufacturer id is 0xE76.
constexpr CarrierModel carrierModels[] = {
        {0xE76, 0x10D}, {0xE76, 0x155}, {0xE76, 0x177}, {0, 0x108},
        {0, 0xA2D},     {0, 0xBB2},     {0, 0x22},
};

// Searched in this order; the first type whose code equals the masked code wins.
constexpr ModuleTypes mezzanineTypes[] = {ModuleTypeKW7, ModuleTypeRV31, ModuleTypeHX9,
                                          ModuleTypeHX2};

constexpr ViInt16 carrierSlotCount = 8;

// Attribute reads that may fail leave the value at 0.
ViUInt16 readUInt16(ViSession instrument, ViAttr attribute)
{
    ViUInt16 value = 0;
    if (viGetAttribute(instrument, attribute, &value) < 0)
        return 0;
    return value;
}

} // namespace

AutoSearch::AutoSearch(QObject *parent)
    : QObject(parent)
    , m_handOver(new ThreadHandOver(this))
{
    // Receivers may still queue the results on to other threads.
    qRegisterMetaType<ModuleDescription>("ModuleDescription");
    qRegisterMetaType<QVector<ModuleDescription>>("QVector<ModuleDescription>");
}

AutoSearch::~AutoSearch()
{
    // The run uses the object until it has handed its last report over; it is never cancelled.
    m_run.waitForFinished();
}

void AutoSearch::find()
{
    // The future is kept so that the destructor can wait for the run.
    m_run = QtConcurrent::run(this, &AutoSearch::FindVISAinstruments);
}

ModuleTypes AutoSearch::findMainDeviceByModel(unsigned short manufacturerId,
                                              unsigned long modelCode)
{
    const quint32 model = quint32(modelCode) & modelBitsMask;
    for (const CarrierModel &carrier : carrierModels) {
        if (carrier.manufacturerId == manufacturerId && carrier.modelCode == model)
            return ModuleTypeTavrin;
    }
    return ModuleTypeNone;
}

ModuleTypes AutoSearch::findMainDeviceByIDN(unsigned short manufacturerId, unsigned long modelCode,
                                            const QString &idn)
{
    // The word checks come first and are case-sensitive; a reply holding both words counts as a
    // carrier.
    if (idn.contains(QLatin1String(carrierIdnWord), Qt::CaseSensitive))
        return ModuleTypeTavrin;
    if (idn.contains(QLatin1String(powerSupplyIdnWord), Qt::CaseSensitive))
        return ModuleTypeKT220;
    return findMainDeviceByModel(manufacturerId, modelCode);
}

ModuleTypes AutoSearch::findMezzanineByModel(unsigned long code)
{
    const quint32 model = quint32(code) & modelBitsMask;
    for (ModuleTypes type : mezzanineTypes) {
        if (quint32(mezzanineModuleCode(type)) == model)
            return type;
    }
    return ModuleTypeNone;
}

void AutoSearch::report(const ModuleDescription &module, QVector<ModuleDescription> &modules)
{
    // The module is captured by value, and the signal is handed over before the module joins the
    // list.
    m_handOver->call([this, module] { emit found(module); });
    modules.append(module);
}

void AutoSearch::finish(const QVector<ModuleDescription> &modules)
{
    m_handOver->call([this, modules] { emit autoSearchFinished(modules); });
}

void AutoSearch::FindVISAinstruments()
{
    QVector<ModuleDescription> modules;

    ViSession resourceManager = 0;
    // Even without a resource manager the run ends through finish, with an empty list.
    if (viOpenDefaultRM(&resourceManager) < 0) {
        finish(modules);
        return;
    }

    ViFindList findList = 0;
    ViUInt32 count = 0;
    ViChar description[VI_FIND_BUFLEN] = {};
    // viFindRsrc writes the first match into description and the total into count; viFindNext
    // fetches the others, which is why index 0 skips it.
    if (viFindRsrc(resourceManager, resourceExpression, &findList, &count, description) < 0) {
        viClose(resourceManager);
        finish(modules);
        return;
    }

    for (ViUInt32 index = 0; index < count; ++index) {
        if (index > 0 && viFindNext(findList, description) < 0)
            break;
        // Forces a terminator even if the library filled the whole buffer.
        description[VI_FIND_BUFLEN - 1] = '\0';
        const QString resource = QString::fromLocal8Bit(description);

        ViSession instrument = 0;
        if (viOpen(resourceManager, description, VI_NO_LOCK, 0, &instrument) < 0)
            continue;

        ViUInt16 interfaceType = 0;
        if (viGetAttribute(instrument, VI_ATTR_INTF_TYPE, &interfaceType) >= 0) {
            switch (interfaceType) {
            case VI_INTF_GPIB:
            case VI_INTF_ASRL:
            case VI_INTF_TCPIP:
            case VI_INTF_USB: {
                // The exclusive lock keeps other sessions' traffic out of the query and reply. A
                // break here or below leaves the switch and still reaches viClose.
                if (viLock(instrument, VI_EXCLUSIVE_LOCK, identificationLockTimeoutMs, VI_NULL,
                           VI_NULL)
                    < 0)
                    break;
                ViChar idn[idnBufferSize] = {};
                const ViStatus query = viQueryf(instrument, "*IDN?\n", idnReadFormat, idn);
                // Unlocked before the result is checked, so a failed query does not leave the
                // instrument locked.
                viUnlock(instrument);
                if (query < 0)
                    break;
                idn[idnBufferSize - 1] = '\0';
                const QString reply = QString::fromUtf8(idn);
                const ViUInt16 manufacturerId = readUInt16(instrument, VI_ATTR_MANF_ID);
                // Only the low 12 bits are kept, e.g. 0x2155 becomes 0x155.
                const ViUInt16 modelCode = readUInt16(instrument, VI_ATTR_MODEL_CODE) & 0x0FFF;
                const ModuleTypes type = findMainDeviceByIDN(manufacturerId, modelCode, reply);
                // A carrier is not reported itself; its slots are scanned instead. A stand-alone
                // instrument is reported with slot 1.
                if (type == ModuleTypeTavrin)
                    scanCarrier(resource, modules);
                else if (type != ModuleTypeNone)
                    report(ModuleDescription {type, resource, 1}, modules);
                break;
            }
            case VI_INTF_VXI:
            case VI_INTF_GPIB_VXI: {
                ViInt16 slot = 0;
                // A failed read or slot 0 skips the resource. VXI resources are matched by model
                // only, and only carriers are followed.
                if (viGetAttribute(instrument, VI_ATTR_SLOT, &slot) != VI_SUCCESS || slot == 0)
                    break;
                const ViUInt16 manufacturerId = readUInt16(instrument, VI_ATTR_MANF_ID);
                const ViUInt16 modelCode = readUInt16(instrument, VI_ATTR_MODEL_CODE) & 0x0FFF;
                if (findMainDeviceByModel(manufacturerId, modelCode) == ModuleTypeTavrin)
                    scanCarrier(resource, modules);
                break;
            }
            default:
                break; // PXI and anything else: no module of the family
            }
        }
        // Every instrument that was opened is closed here, whichever case ran.
        viClose(instrument);
    }

    viClose(findList);
    viClose(resourceManager);
    finish(modules);
}

void AutoSearch::scanCarrier(const QString &resource, QVector<ModuleDescription> &modules)
{
    ViSession carrier = 0;
    const QByteArray path = resource.toLocal8Bit();
    // Runs while the caller still holds its own session on the same resource, which is closed only
    // after this returns.
    if (zqtavrin_init(path.constData(), VI_TRUE, VI_TRUE, &carrier) < 0)
        return;
    for (ViInt16 slot = 1; slot <= carrierSlotCount; ++slot) {
        ViUInt16 present = 0;
        ViInt16 code = 0;
        // A failed query or an empty slot is passed over; the remaining slots are still read.
        if (zqtavrin_m_type_q(carrier, slot, &present, &code) < 0 || present == 0)
            continue;
        // Widened with its sign: a code with bit 15 set matches no mezzanine.
        const ModuleTypes type = findMezzanineByModel(static_cast<unsigned long>(qint32(code)));
        if (type != ModuleTypeNone)
            report(ModuleDescription {type, resource, int(slot)}, modules);
    }
    // Reached only when init succeeded, after all eight slots have been queried.
    zqtavrin_close(carrier);
}
