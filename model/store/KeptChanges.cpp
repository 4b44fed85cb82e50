/*
 * Turns library changes into lines of JSON and back, and packs them with an identity into bytes of
 * the settings file's form. Writing goes from fileBytes through toJson to the Writer overload for
 * the change's type; reading goes from read through fromJson to changeOf, which takes each member
 * through a Fields object that remembers any fault. The names of kinds and members are spelled in
 * both Writer and changeOf and must match. Reading is all or nothing: one bad change or record
 * makes read return nothing. The order made by orderOf travels inside the identity, so newId and
 * orderIn must agree on its layout.
 */
#include "KeptChanges.h"
#include "Base64Text.h"
#include "Fingerprint.h"
#include "JsonReader.h"
#include "SettingsFile.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace
{
    using Json = nlohmann::json;
    using namespace LibraryChanges;

    // A kept change nests two levels (a drop's list of indexes); a whole bank of programs is a few megabytes.
    constexpr int maxChangeDepth = 4;
    // A key that starts with this is read as a change, so the other keys of a kept file must not
    // start with it.
    const juce::String changeKeyPrefix ("change");
    const juce::String idKey ("keptId");
    const juce::String bankFilesKey ("refusedProgramsIn");

    // An identity with an order: 16 hex digits of it before the 32 random ones.
    constexpr int orderDigits = 16;
    // Four random words of eight digits each, as newId writes them. With the order that makes 48
    // digits, within maxIdLength.
    constexpr int randomDigits = 32;

    std::string utf8 (const juce::String& text)
    {
        return text.toStdString();
    }

    std::string programsText (const std::vector<ProgramBytes>& programs)
    {
        // In one block from the start: appended one by one, a bank of thousands is copied again at every program.
        juce::MemoryBlock bytes (programs.size() * (size_t) programSysExSize);

        for (size_t i = 0; i < programs.size(); ++i)
            bytes.copyFrom (programs[i].data(), (int) (i * (size_t) programSysExSize), (size_t) programSysExSize);

        return utf8 (base64Text (bytes.getData(), bytes.getSize()));
    }

    // Without leading zeros, so from 1 to 16 lowercase digits, which is the range
    // Fields::fingerprint accepts.
    std::string hexOf (juce::uint64 value)
    {
        return utf8 (juce::String::toHexString ((juce::int64) value));
    }

    /** Writes each kind of change. */
    struct Writer
    {
        Json operator() (const AddPrograms& c) const
        {
            return { { "change", "addPrograms" }, { "bank", c.bank }, { "programs", programsText (c.programs) }, { "fileName", utf8 (c.fileName) } };
        }

        Json operator() (const RenameBank& c) const { return { { "change", "renameBank" }, { "bank", c.bank }, { "name", utf8 (c.name) } }; }
        Json operator() (const ClearBank& c) const { return { { "change", "clearBank" }, { "bank", c.bank } }; }

        Json operator() (const SortBank& c) const
        {
            return { { "change", "sortBank" }, { "bank", c.bank }, { "order", c.order == BankOrder::byName ? "name" : "category" } };
        }

        Json operator() (const RenameProgram& c) const
        {
            // The one program is written as a list of one, in the same text form as a whole
            // bank's; Fields::program then insists on finding exactly one.
            return { { "change", "renameProgram" }, { "bank", c.bank }, { "index", c.index }, { "shown", programsText ({ c.shown }) }, { "name", utf8 (c.name) } };
        }

        Json operator() (const SetProgramCategory& c) const
        {
            return { { "change", "setProgramCategory" }, { "bank", c.bank }, { "index", c.index }, { "shown", programsText ({ c.shown }) }, { "category", c.category } };
        }

        Json operator() (const DropSelection& c) const
        {
            return { { "change", "dropSelection" }, { "source", c.source }, { "target", c.target }, { "dropIndex", c.dropIndex }, { "copy", c.copy }, { "selected", c.selected }, { "sourceSeen", hexOf (c.sourceSeen) }, { "targetSeen", hexOf (c.targetSeen) } };
        }

        Json operator() (const StoreClipSlot& c) const
        {
            return { { "change", "storeClipSlot" }, { "section", utf8 (c.section) }, { "slot", c.slot }, { "values", c.values } };
        }

        Json operator() (const RenameClipSlot& c) const
        {
            return { { "change", "renameClipSlot" }, { "section", utf8 (c.section) }, { "slot", c.slot }, { "name", utf8 (c.name) } };
        }

        Json operator() (const ImportClipboards& c) const { return { { "change", "importClipboards" }, { "json", utf8 (c.json) } }; }
        Json operator() (const ResetClipboards&) const { return { { "change", "resetClipboards" } }; }

        Json operator() (const SetStoredValues& c) const
        {
            // Made an object at once: with no values to add, a plain Json would stay null, and
            // Fields::values refuses anything but an object.
            Json values = Json::object();

            for (const auto& [key, value] : c.values)
                values[utf8 (key)] = utf8 (value);

            return { { "change", "setStoredValues" }, { "values", values } };
        }
    };

    /** Reads the members of one change, each checked for its type and range; the first fault fails the whole. */
    class Fields
    {
    public:
        // Keeps only a reference, so the parsed JSON must outlive this reader.
        explicit Fields (const Json::object_t& o) : object (o) {}

        // Once false it stays false. A method that meets a fault still returns something, such as
        // 0 or an empty text, so whatever was read counts only if this is still true at the end.
        bool ok = true;

        int integer (const char* name, int lowest, int highest)
        {
            const auto* member = find (name);

            if (member != nullptr && member->is_number_integer())
            {
                // Compared in 64 bits before the cast to int: 4294967296 is refused for a bank
                // rather than wrapping round to 0.
                const auto value = member->get<juce::int64>();

                if (value >= lowest && value <= highest)
                    return (int) value;
            }

            ok = false;
            return 0;
        }

        juce::String text (const char* name)
        {
            if (const auto* member = find (name); member != nullptr && member->is_string())
                return juce::String::fromUTF8 (member->get_ref<const Json::string_t&>().c_str());

            ok = false;
            return {};
        }

        bool flag (const char* name)
        {
            if (const auto* member = find (name); member != nullptr && member->is_boolean())
                return member->get<bool>();

            ok = false;
            return false;
        }

        // An empty list is valid. One element of the wrong type or out of range drops them all, so
        // a shortened list is never returned as if it were whole.
        std::vector<int> integers (const char* name, int lowest, int highest)
        {
            std::vector<int> result;
            const auto* member = find (name);

            if (member == nullptr || ! member->is_array())
            {
                ok = false;
                return result;
            }

            for (const auto& element : *member)
            {
                if (! element.is_number_integer() || element.get<juce::int64>() < lowest || element.get<juce::int64>() > highest)
                {
                    ok = false;
                    return {};
                }

                result.push_back ((int) element.get<juce::int64>());
            }

            return result;
        }

        /** Whole stored messages only: bytes that go to the synth as they are. */
        std::vector<ProgramBytes> programs (const char* name)
        {
            std::vector<ProgramBytes> result;
            juce::MemoryBlock bytes;

            // No programs at all is valid: programsText writes that as "0.", which decodes to an
            // empty block. A missing member gives an empty text, which has no full stop and fails
            // here.
            if (! blockFromBase64 (text (name), bytes) || bytes.getSize() % programSysExSize != 0)
            {
                ok = false;
                return result;
            }

            const auto* data = static_cast<const juce::uint8*> (bytes.getData());

            for (size_t offset = 0; offset < bytes.getSize(); offset += programSysExSize)
            {
                if (! isProgramSysEx (data + offset, programSysExSize, programSysExSize))
                {
                    ok = false;
                    return {};
                }

                ProgramBytes program;
                std::memcpy (program.data(), data + offset, program.size());
                result.push_back (program);
            }

            return result;
        }

        ProgramBytes program (const char* name)
        {
            // A malformed text has cleared ok already; the test below adds the case of whole
            // programs that are not exactly one.
            const auto found = programs (name);

            if (found.size() == 1)
                return found.front();

            ok = false;
            return {};
        }

        juce::uint64 fingerprint (const char* name)
        {
            const auto hex = text (name);

            // Sixteen hex digits are exactly 64 bits, so a longer text could not be held whole.
            // The value returned after a fault means nothing, as ok is false by then.
            if (hex.isEmpty() || hex.length() > 16 || ! hex.containsOnly ("0123456789abcdef"))
                ok = false;

            return (juce::uint64) hex.getHexValue64();
        }

        SettingsValues values (const char* name)
        {
            SettingsValues result;
            const auto* member = find (name);

            if (member == nullptr || ! member->is_object())
            {
                ok = false;
                return result;
            }

            for (const auto& [key, value] : member->items())
            {
                if (! value.is_string())
                {
                    ok = false;
                    return {};
                }

                result[juce::String::fromUTF8 (key.c_str())] = juce::String::fromUTF8 (value.get_ref<const Json::string_t&>().c_str());
            }

            return result;
        }

    private:
        // Null when there is no such member. The callers treat that as a fault, so every member
        // they ask for is required.
        const Json* find (const char* name) const
        {
            const auto found = object.find (name);
            return found != object.end() ? &found->second : nullptr;
        }

        const Json::object_t& object;
    };

    constexpr int anyInt = std::numeric_limits<int>::max();

    // Nothing comes back only for a kind it doesn't know. A bad member still gives a change, with
    // f.ok false, so a caller has to check both.
    std::optional<LibraryChange> changeOf (const juce::String& kind, Fields& f)
    {
        if (kind == "addPrograms")
        {
            AddPrograms c;
            c.bank = f.integer ("bank", 0, 2);
            c.programs = f.programs ("programs");
            c.fileName = f.text ("fileName");
            return c;
        }

        if (kind == "renameBank")
            return RenameBank { f.integer ("bank", 0, 2), f.text ("name") };

        if (kind == "clearBank")
            return ClearBank { f.integer ("bank", 0, 2) };

        if (kind == "sortBank")
        {
            SortBank c { f.integer ("bank", 0, 2), BankOrder::byName };
            const auto order = f.text ("order");
            // Any other word would pass as byName on the next line, so it is refused here.
            f.ok = f.ok && (order == "name" || order == "category");
            c.order = order == "category" ? BankOrder::byCategory : BankOrder::byName;
            return c;
        }

        if (kind == "renameProgram")
        {
            RenameProgram c;
            c.bank = f.integer ("bank", 0, 2);
            // Only a negative index is refused: the size of the bank isn't known here, so the
            // index may lie past its end.
            c.index = f.integer ("index", 0, anyInt);
            c.shown = f.program ("shown");
            c.name = f.text ("name");
            return c;
        }

        if (kind == "setProgramCategory")
        {
            SetProgramCategory c;
            c.bank = f.integer ("bank", 0, 2);
            c.index = f.integer ("index", 0, anyInt);
            c.shown = f.program ("shown");
            c.category = f.integer ("category", 0, 127);
            return c;
        }

        if (kind == "dropSelection")
        {
            DropSelection c;
            c.source = f.integer ("source", 0, 2);
            c.target = f.integer ("target", 0, 2);
            c.dropIndex = f.integer ("dropIndex", -1, anyInt);
            c.copy = f.flag ("copy");
            c.selected = f.integers ("selected", 0, anyInt);
            c.sourceSeen = f.fingerprint ("sourceSeen");
            c.targetSeen = f.fingerprint ("targetSeen");
            return c;
        }

        if (kind == "storeClipSlot")
        {
            StoreClipSlot c;
            c.section = f.text ("section");
            c.slot = f.integer ("slot", 0, anyInt);
            c.values = f.integers ("values", std::numeric_limits<int>::min(), anyInt);
            return c;
        }

        if (kind == "renameClipSlot")
        {
            RenameClipSlot c;
            c.section = f.text ("section");
            c.slot = f.integer ("slot", 0, anyInt);
            c.name = f.text ("name");
            return c;
        }

        if (kind == "importClipboards")
            return ImportClipboards { f.text ("json") };

        if (kind == "resetClipboards")
            return ResetClipboards {};

        if (kind == "setStoredValues")
            return SetStoredValues { f.values ("values") };

        return std::nullopt;
    }

    juce::String bankFilesText (const std::vector<KeptChanges::BankFile>& files)
    {
        auto list = Json::array();

        for (const auto& f : files)
            list.push_back ({ { "bank", f.bank }, { "number", f.number }, { "size", f.size }, { "fingerprint", hexOf (f.fingerprint) } });

        const auto text = list.dump();
        return juce::String::fromUTF8 (text.data(), (int) text.size());
    }

    /** Each bank once, a name's number, the size of a bank file's whole messages: anything else is no record this
        version wrote. */
    std::optional<std::vector<KeptChanges::BankFile>> bankFilesOf (const juce::String& text)
    {
        constexpr int banks = 3;
        const auto* utf8Text = text.toRawUTF8();
        // Room for 1024 bytes is ample, as three records at their longest take under 300. The two
        // levels are the list and the objects in it.
        const auto parsed = JsonReader::read (utf8Text, std::strlen (utf8Text), 1024, 2);
        const auto* list = parsed.get_ptr<const Json::array_t*>();

        if (list == nullptr || list->size() > (size_t) banks)
            return std::nullopt;

        std::vector<KeptChanges::BankFile> files;

        for (const auto& element : *list)
        {
            const auto* object = element.get_ptr<const Json::object_t*>();

            // With exactly four members, and four required below, a record with an unknown extra
            // member is refused.
            if (object == nullptr || object->size() != 4)
                return std::nullopt;

            Fields f (*object);
            KeptChanges::BankFile file;
            file.bank = f.integer ("bank", 0, banks - 1);
            file.number = f.integer ("number", 1, anyInt);
            file.size = f.integer ("size", programSysExSize, (int) maxSettingsBytes);
            file.fingerprint = f.fingerprint ("fingerprint");

            const auto sameBank = [&file] (const KeptChanges::BankFile& other)
            {
                return other.bank == file.bank;
            };

            // The size must be a whole number of programs. A second record for a bank already
            // listed refuses the whole text rather than replacing the first.
            if (! f.ok || file.size % programSysExSize != 0 || std::any_of (files.begin(), files.end(), sameBank))
                return std::nullopt;

            files.push_back (file);
        }

        return files;
    }
} // namespace

namespace KeptChanges
{
    juce::String toJson (const LibraryChange& change)
    {
        // A new type of change doesn't compile here until Writer has an overload for it. Nothing
        // enforces the same in changeOf: without a branch there, a kept file holding the new kind
        // would be refused whole.
        const auto text = std::visit (Writer {}, change).dump();
        return juce::String::fromUTF8 (text.data(), (int) text.size());
    }

    std::optional<LibraryChange> fromJson (const juce::String& text)
    {
        const auto* utf8Text = text.toRawUTF8();
        const auto parsed = JsonReader::read (utf8Text, std::strlen (utf8Text), maxSettingsBytes, maxChangeDepth);
        const auto* object = parsed.get_ptr<const Json::object_t*>();

        if (object == nullptr)
            return std::nullopt;

        Fields fields (*object);
        const auto kind = fields.text ("change");
        auto change = changeOf (kind, fields);
        // Both ways to fail meet here: an unknown kind leaves the change empty while ok may be
        // true, and a bad member leaves a change in place with ok false.
        return fields.ok ? change : std::nullopt;
    }

    juce::String newId (juce::int64 order)
    {
        // From the system's source of randomness: two processes that keep changes at the same moment never share one.
        std::random_device source;
        // The padding fixes the width, since orderIn knows an identity with an order only by its
        // length. Order 255 becomes "00000000000000ff"; an order of 0 or less adds nothing,
        // leaving 32 random digits.
        auto id = order > 0 ? juce::String::toHexString (order).paddedLeft ('0', orderDigits) : juce::String();

        for (int i = 0; i < 4; ++i)
            id << juce::String::toHexString ((int) source()).paddedLeft ('0', 8);

        return id;
    }

    bool isId (const juce::String& word)
    {
        // No spaces can get through, which matters because the settings file's record joins
        // identities with spaces (KeptFiles::recordOf splits them there).
        return word.isNotEmpty() && word.length() <= maxIdLength && word.containsOnly ("0123456789abcdef");
    }

    // Only a 48-digit identity carries an order; one of 32 digits, or a fingerprint of at most 16,
    // gives 0. A first digit of 8 or more reads as a negative number, which also becomes 0.
    juce::int64 orderIn (const juce::String& id)
    {
        // Sixteen hex digits may say more than an int64 holds: such a file's time stands in, as for one without.
        return id.length() == orderDigits + randomDigits ? juce::jmax ((juce::int64) 0, id.substring (0, orderDigits).getHexValue64()) : 0;
    }

    juce::int64 believedOrder (juce::int64 order, juce::Time now)
    {
        const auto newest = (now + juce::RelativeTime::days (1)).toMilliseconds();
        // The division takes the file's place off again and leaves the close's milliseconds:
        // 5000007 / 1000 = 5000. The order itself is returned whole, place included.
        return order / maxFilesPerClose <= newest ? order : 0;
    }

    juce::int64 orderOf (juce::Time closed, int file)
    {
        // A close at 5000 ms gives its file 7 the order 5000007. The file's place must stay below
        // maxFilesPerClose, or it would run into the next millisecond's orders. At least 1 ms is
        // used because an order of 0 means none.
        return juce::jmax ((juce::int64) 1, closed.toMilliseconds()) * maxFilesPerClose + file;
    }

    juce::MemoryBlock fileBytes (const Kept& kept)
    {
        SettingsValues values;
        // The identity must be set before the bytes are stored for a later start, as read refuses
        // an empty one.
        values[idKey] = kept.id;

        // Numbered from 1 in five digits: "change00001", "change00002" and so on. A caller must
        // keep to maxChangesPerFile, since "change100000" would sort before "change99999" and be
        // made out of turn.
        for (size_t i = 0; i < kept.changes.size(); ++i)
            values[changeKeyPrefix + juce::String ((int) i + 1).paddedLeft ('0', 5)] = toJson (kept.changes[i]);

        if (! kept.bankFiles.empty())
            values[bankFilesKey] = bankFilesText (kept.bankFiles);

        return settingsFileBytes (values);
    }

    std::optional<Kept> read (const void* data, size_t size)
    {
        auto content = settingsFileContent (data, size);

        if (content.outcome != SettingsFileContent::Outcome::read)
            return std::nullopt;

        // Not const: the identity and the bank files are erased once read, so that what is left
        // should be changes alone.
        auto& values = content.values;
        Kept kept;

        // Also a word in the settings file's record of kept files, so it must be one.
        if (const auto id = values.find (idKey); id != values.end())
        {
            if (! isId (id->second))
                return std::nullopt;

            kept.id = id->second;
            // Erasing ends the iterator's life, so the identity is copied out first.
            values.erase (id);
            kept.order = orderIn (kept.id);

            // Looked for only beside an identity. In a file without one this key stays among the
            // values, and next to numbered changes it makes the whole file refused.
            if (const auto files = values.find (bankFilesKey); files != values.end())
            {
                auto bankFiles = bankFilesOf (files->second);

                if (! bankFiles)
                    return std::nullopt;

                kept.bankFiles = std::move (*bankFiles);
                values.erase (files);
            }
        }
        else
        {
            // At most 16 hex digits, so it passes isId and can stand in the record like any other.
            // The same bytes give the same identity at every start, and the order stays 0.
            kept.id = juce::String::toHexString ((juce::int64) fingerprintOf (data, size));
        }

        const auto isChange = [] (const auto& value)
        {
            return value.first.startsWith (changeKeyPrefix);
        };

        // An earlier version's kept file: the values it kept, whole.
        if (! std::any_of (values.begin(), values.end(), isChange))
        {
            // With nothing left there is nothing to make, but the file still counts as read: the
            // result has an identity and no changes.
            if (! values.empty())
                kept.changes.push_back (SetStoredValues { values });

            return kept;
        }

        // The keys are numbered with leading zeros, so the map holds them in order.
        for (const auto& value : values)
        {
            // Once one key is a change, all the rest must be: a stray key means the file isn't
            // fully understood, and none of it is taken.
            if (! isChange (value))
                return std::nullopt;

            auto change = fromJson (value.second);

            if (! change)
                return std::nullopt;

            kept.changes.push_back (std::move (*change));
        }

        return kept;
    }

    std::vector<juce::File> filesBeside (const juce::File& settings)
    {
        const auto pattern = settings.getFileNameWithoutExtension() + "-unsaved*" + settings.getFileExtension();
        // For "Sorvane.settings" the pattern is "Sorvane-unsaved*.settings", which also finds
        // "Sorvane-unsaved(2).settings". Folders below are not searched.
        auto found = settings.getParentDirectory().findChildFiles (juce::File::findFiles, false, pattern);
        std::vector<juce::File> files (found.begin(), found.end());
        // Files with equal times stay in the order the search gave them. KeptFiles::look sorts
        // again by the order in each identity, where it has one.
        std::stable_sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
                          {
                              return a.getLastModificationTime() < b.getLastModificationTime();
                          });
        return files;
    }

    juce::File unusedFileBeside (const juce::File& settings)
    {
        // The suffix must match the pattern in filesBeside, or the next start would not find the
        // file.
        return unusedSettingsSibling (settings, "-unsaved");
    }
} // namespace KeptChanges
