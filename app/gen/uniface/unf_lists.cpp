// The model's objects grouped for the CIF writer (unf_lists.h).
#include "app/gen/uniface/unf_lists.h"

namespace unf {

namespace {

// Every walk stamps with a value of its own: a stamp left by an earlier run, or bytes that another
// generator left in a work name, never pass for this run's.
std::uint64_t next_stamp() {
    static std::uint64_t serial = 0;
    return 0x5A17C0DE00000000u ^ ++serial;
}

// An owner's chain: the slots of its first and its last object, and the chained objects' slots of
// their stamp and their next.
template <typename First, typename Last, typename Stamp, typename Next>
struct ChainSlots {
    // Puts the object at the chain's end; false (nothing done) when it is chained already.
    static bool append(PdmObject* owner, PdmObject* o, std::uint64_t stamp) {
        if (Stamp::get(o) == stamp) return false;
        Stamp::set(o, stamp);
        Next::set(o, nullptr);
        if (PdmObject* last = Last::get(owner)) Next::set(last, o);
        else First::set(owner, o);
        Last::set(owner, o);
        return true;
    }
    // Puts the object in front of the chain.
    static bool prepend(PdmObject* owner, PdmObject* o, std::uint64_t stamp) {
        if (Stamp::get(o) == stamp) return false;
        Stamp::set(o, stamp);
        PdmObject* first = First::get(owner);
        Next::set(o, first);
        First::set(owner, o);
        if (first == nullptr) Last::set(owner, o);
        return true;
    }
};

using namespace slots;
using TableColumnChain = ChainSlots<TableColumns, TableLastColumn, ColumnStamp, ColumnNext>;
using TableIndexChain = ChainSlots<TableIndexes, TableLastIndex, IndexStamp, IndexNext>;
using IndexColumnChainSlots = ChainSlots<IndexColumns, IndexLastColumn, IndexColumnStamp, IndexColumnNext>;
using ReferenceCoupleChain = ChainSlots<ReferenceCouples, ReferenceLastCouple, CoupleStamp, CoupleNext>;

// The objects on which the chains hang, each told by its stamp.
bool owner_listed(const PdmIndex* x, std::uint64_t stamp) { return IndexStamp::get(x) == stamp; }
bool owner_listed(const PdmReference* r, std::uint64_t stamp) { return ReferenceStamp::get(r) == stamp; }

// An index just chained: its columns' chain begins empty. The stamp that chaining gives the
// index also tells its columns that their owner is here.
void start_columns(PdmIndex* x) {
    IndexColumns::set(x, nullptr);
    IndexLastColumn::set(x, nullptr);
}

// A column, index, index column or reference couple joins its owner's chain: at its end during
// the walk (put_last), in front afterwards. False when its owner was not met (yet).
bool join(ModelLists& m, PdmObject* o, bool put_last) {
    auto put = [put_last, &m](auto chain, PdmObject* owner, PdmObject* item) {
        return put_last ? decltype(chain)::append(owner, item, m.stamp) : decltype(chain)::prepend(owner, item, m.stamp);
    };
    switch (o->class_id) {
    case PDM_CLASS_COLUMN: {
        auto* c = static_cast<PdmColumn*>(o);
        if (m.listed(c->table) == nullptr) return false;
        put(TableColumnChain{}, c->table, c);
        return true;
    }
    case PDM_CLASS_INDEX: {
        auto* x = static_cast<PdmIndex*>(o);
        if (m.listed(x->table) == nullptr) return false;
        if (put(TableIndexChain{}, x->table, x)) start_columns(x);
        return true;
    }
    case PDM_CLASS_INDEX_COLUMN: {
        auto* ic = static_cast<PdmIndexColumn*>(o);
        if (!owner_listed(ic->index, m.stamp)) return false;
        put(IndexColumnChainSlots{}, ic->index, ic);
        return true;
    }
    case PDM_CLASS_REFERENCE_COUPLE: {
        auto* rc = static_cast<PdmReferenceCouple*>(o);
        if (!owner_listed(rc->reference, m.stamp)) return false;
        put(ReferenceCoupleChain{}, rc->reference, rc);
        return true;
    }
    default: return true;
    }
}

}  // namespace

ModelLists gather() {
    ModelLists m;
    m.stamp = next_stamp();
    const int count = pdmodel_object_count();
    PdmObject* const* entries = pdmodel_entries();
    m.entries = entries;
    m.count = count;
    // The objects that come before their owner in the list (none in a model as read) wait here;
    // every object that joins a chain during the walk comes after its owner.
    std::vector<PdmObject*> waiting;
    constexpr int kAhead = 8;  // the objects lie apart in the model's pools: asked for early
    for (int i = 0; i < count; ++i) {
        if (i + kAhead < count) __builtin_prefetch(entries[i + kAhead]);
        PdmObject* o = entries[i];
        if (o == nullptr) continue;
        switch (o->class_id) {
        case PDM_CLASS_TABLE: {
            auto* t = static_cast<PdmTable*>(o);
            if (m.listed(t) == nullptr) {
                TableStamp::set(t, m.stamp);
                TablePlace::set(t, static_cast<std::uint32_t>(m.tables.size()));
                TableFlags::set(t, 0);
                TableColumns::set(t, nullptr);
                TableLastColumn::set(t, nullptr);
                TableIndexes::set(t, nullptr);
                TableLastIndex::set(t, nullptr);
            }
            m.tables.push_back(t);
            break;
        }
        case PDM_CLASS_REFERENCE: {
            auto* r = static_cast<PdmReference*>(o);
            if (!owner_listed(r, m.stamp)) {
                ReferenceStamp::set(r, m.stamp);
                ReferencePlace::set(r, static_cast<std::uint32_t>(m.references.size()));
                ReferenceCouples::set(r, nullptr);
                ReferenceLastCouple::set(r, nullptr);
            }
            m.references.push_back(r);
            break;
        }
        case PDM_CLASS_DOMAIN: m.domains.push_back(static_cast<PdmDomain*>(o)); break;
        // The owners met already (all of them in a model as read) take their objects here, as
        // join() does, without asking the class again.
        case PDM_CLASS_COLUMN: {
            auto* c = static_cast<PdmColumn*>(o);
            ColumnPosition::set(c, i);
            if (c->table == nullptr) {
                if (m.first_orphan < 0) m.first_orphan = i;
            } else if (m.listed(c->table) != nullptr) {
                TableColumnChain::append(c->table, c, m.stamp);
            } else {
                waiting.push_back(c);
            }
            break;
        }
        case PDM_CLASS_INDEX: {
            auto* x = static_cast<PdmIndex*>(o);
            if (x->table == nullptr) break;
            if (m.listed(x->table) == nullptr) {
                waiting.push_back(o);
            } else if (TableIndexChain::append(x->table, x, m.stamp)) {
                start_columns(x);
            }
            break;
        }
        case PDM_CLASS_INDEX_COLUMN: {
            auto* ic = static_cast<PdmIndexColumn*>(o);
            if (ic->index == nullptr || ic->column == nullptr) break;
            if (owner_listed(ic->index, m.stamp)) IndexColumnChainSlots::append(ic->index, ic, m.stamp);
            else waiting.push_back(o);
            break;
        }
        case PDM_CLASS_REFERENCE_COUPLE: {
            auto* rc = static_cast<PdmReferenceCouple*>(o);
            if (rc->reference == nullptr || rc->couple == nullptr) break;
            if (owner_listed(rc->reference, m.stamp)) ReferenceCoupleChain::append(rc->reference, rc, m.stamp);
            else waiting.push_back(o);
            break;
        }
        default: break;
        }
    }
    // A waiting object stands before every object that joined its owner's chain during the walk:
    // taken from the last, each goes in front. Indexes come first, as their columns wait for them.
    for (std::size_t k = waiting.size(); k-- > 0;) {
        const std::int32_t cls = waiting[k]->class_id;
        if (cls == PDM_CLASS_COLUMN || cls == PDM_CLASS_INDEX) join(m, waiting[k], false);
    }
    for (std::size_t k = waiting.size(); k-- > 0;) {
        const std::int32_t cls = waiting[k]->class_id;
        if (cls != PDM_CLASS_COLUMN && cls != PDM_CLASS_INDEX) join(m, waiting[k], false);
    }
    return m;
}

}  // namespace unf
