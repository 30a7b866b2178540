/*
 * Keeps the program's settings as text values by key, seeds them with defaults, overlays them with
 * an XML file and writes chosen ones back. Public methods take one recursive lock and work through
 * the Locked helpers, so they can call one another. A separate ordered list records which keys go
 * into the file; setting a value does not by itself add a key to it. The user directory, "company
 * name" and "short_name" have to be set before Load, which derives the file's folder from them and
 * redirects later saves there.
 */
#include "engine/core/cConfigManager.h"

#include <cerrno>

#include "engine/core/cFileStream.h"
#include "engine/core/cLog.h"
#include "engine/core/cXmlDocument.h"
#include "platform/system/Directory.h"
#include "platform/system/SystemError.h"
#include "platform/system/SystemFolders.h"

namespace {

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // The check keeps separators single when names are empty: "/u" joined with "" gives "/u/", and
    // joining that with "g" gives "/u/g".
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    // An empty folder gives "/name", a path at the file-system root, so Load and PrepareSave
    // refuse an empty directory before they get here.
    return folder + "/" + name;
}

// The XML reader takes a document that simply stops (elements still open at
// the end of the text) as complete. A file cut short, by a full disk or a
// crash while another program wrote it, must not hand half its settings over,
// so every element must be closed: start and end tags are counted the way the
// reader reads them (comments and the declaration skipped, quoted attribute
// values may hold ">").
bool ElementsAreClosed(const std::string& text)
{
    const size_t n = text.size();
    // Traced on <a><b x="1>2"/></a>: <a> makes it 1, the self-closing <b> leaves it at 1, </a>
    // brings it to 0 and the text passes. Without </a> it ends at 1 and fails.
    int depth = 0;
    bool element = false;
    size_t i = 0;
    while (i < n) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (text.compare(i, 4, "<!--") == 0) {
            // The search starts after the opening mark, so its own dashes cannot serve as part of
            // the closing one.
            const size_t e = text.find("-->", i + 4);
            if (e == std::string::npos)
                return false;
            i = e + 3;
            continue;
        }
        if (text.compare(i, 2, "<?") == 0) {
            const size_t e = text.find("?>", i + 2);
            if (e == std::string::npos)
                return false;
            i = e + 2;
            continue;
        }
        const bool endTag = i + 1 < n && text[i + 1] == '/';
        size_t j = i + 1;
        bool quoted = false;
        while (j < n && (quoted || text[j] != '>')) {
            if (text[j] == '"')
                quoted = !quoted;
            ++j;
        }
        // The text ended inside a tag or an open quote, which is one way a file is cut short.
        if (j >= n)
            return false;
        if (endTag) {
            // Failing at once matters: </a><a> would otherwise return to 0 and look balanced.
            if (--depth < 0)
                return false;
        } else {
            element = true;
            if (text[j - 1] != '/')
                ++depth;
        }
        i = j + 1;
    }
    // Requiring an element rejects empty or comment-only text, whose depth is also 0.
    return element && depth == 0;
}

} // namespace

// These defaults are not flagged as saved, so they reach the file only if something flags them
// later. "short_name" gets no default here; until it is set it reads as empty.
cConfigManager::cConfigManager()
{
    const std::string exeFolder = platform::GetExecutableFolder();
    const std::string userFolder = platform::GetUserDataFolder();
    SetValue("music_volume", "1.0");
    SetValue("sound_volume", "1.0");
    SetValue("application_name", "");
    SetValue("application_version", "");
    SetValue("company name", "Vostek's games");
    SetValue("resource_directory", exeFolder);
    SetValue("user_directory", userFolder);
    SetValue("exe_directory", exeFolder);
    SetValue("engine_directory", exeFolder);
    SetValue("pack_files_directory", "Data");
    SetValue("log_directory", userFolder);
    SetValue("log", "true");
    SetValue("hard_log", "true");
    // The main menu console's code that turns cheat mode on (empty: never).
    SetValue("cheat_code", "pumpkins");
}

cConfigManager::~cConfigManager() = default;

void cConfigManager::SetValue(const std::string& key, const std::string& value)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    SetValueLocked(key, value);
}

void cConfigManager::SetValueSaved(const std::string& key, bool save, const std::string& value)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Passing false does not withdraw an earlier flag; a key once flagged stays in the saved list.
    if (save)
        FlagSavedLocked(key);
    SetValueLocked(key, value);
}

std::string cConfigManager::GetValue(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return GetValueLocked(key);
}

// Tells a missing key from an empty one, which GetValue cannot: "application_name" starts empty,
// yet it exists.
bool cConfigManager::HasValue(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_values.find(key) != m_values.end();
}

// Needs no existing value: a flagged key that was never set is saved with empty text.
void cConfigManager::FlagSaved(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    FlagSavedLocked(key);
}

std::vector<std::string> cConfigManager::GetSavedKeys()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_savedKeys;
}

// Binding also flags the key as saved. The variable is held by plain pointer, so call Unbind
// before it goes away.
void cConfigManager::BindIntVariable(const std::string& key, int* variable)
{
    Bind(key, cSharedPtr<PropertyValue>(new PropertyValueModifier<int>(variable)));
}

void cConfigManager::BindBoolVariable(const std::string& key, bool* variable)
{
    Bind(key, cSharedPtr<PropertyValue>(new PropertyValueModifier<bool>(variable)));
}

void cConfigManager::BindFloatVariable(const std::string& key, float* variable)
{
    Bind(key, cSharedPtr<PropertyValue>(new PropertyValueModifier<float>(variable)));
}

void cConfigManager::BindFloatProperty(const std::string& key, const cSharedPtr<cDelegate<float*>>& getter,
                                       const cSharedPtr<cDelegate<float*>>& setter)
{
    Bind(key, cSharedPtr<PropertyValue>(new PropertyValueAccessor<float>(getter, setter)));
}

void cConfigManager::BindValueObject(const std::string& key, const cSharedPtr<PropertyValue>& value)
{
    Bind(key, value);
}

// Swaps in an object that owns its text, so the entry no longer refers to the caller's variable or
// handlers. The key itself stays, and so does its saved flag.
void cConfigManager::Unbind(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    auto it = m_values.find(key);
    if (it != m_values.end() && !it->second.value.IsEmpty())
        it->second.SetValueObject(cSharedPtr<PropertyValue>(new PropertyValueStore()));
}

// The public Bind functions all end here; a missing key is created, and an existing one has its
// value object replaced.
void cConfigManager::Bind(const std::string& key, const cSharedPtr<PropertyValue>& value)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    FlagSavedLocked(key);
    m_values[key].SetValueObject(value);
}

void cConfigManager::SetValueLocked(const std::string& key, const std::string& value)
{
    m_values[key].SetText(value);
}

std::string cConfigManager::GetValueLocked(const std::string& key)
{
    // A missing key reads as empty without growing the map.
    auto it = m_values.find(key);
    return it == m_values.end() ? std::string() : it->second.GetText();
}

// Keeps each key once, in the order of first flagging, which is also the order of the items in the
// file.
void cConfigManager::FlagSavedLocked(const std::string& key)
{
    for (const std::string& saved : m_savedKeys)
        if (saved == key)
            return;
    m_savedKeys.push_back(key);
}

// Returns true only when the file's items were applied. A false result can still leave the
// directories changed, because they are set before the file is looked for.
bool cConfigManager::Load()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);

    const std::string userDirectory = GetValueLocked("user_directory");
    if (userDirectory.empty()) {
        // Without a data folder the path would start at the file-system root:
        // the folders stay at their defaults.
        LOG_WARNING("%s", "No user data folder: the configuration file is not read");
        return false;
    }
    m_userFolder = JoinPath(JoinPath(userDirectory, GetValueLocked("company name")), GetValueLocked("short_name"));
    if (!platform::MakeFolders(m_userFolder)) {
        // The error text is taken before logging, since the logging call may itself change errno.
        // The failure does not stop Load; the folder name is still used below.
        const std::string reason = platform::ErrorText(errno);
        LOG_WARNING("Could not create the folder %s: %s", m_userFolder.c_str(), reason.c_str());
    }

    // Must come before GetConfigFilePath, which builds the path from "engine_directory". It also
    // makes a later Save use this folder when no file exists yet.
    SetValueLocked("engine_directory", m_userFolder);
    SetValueLocked("log_directory", m_userFolder);

    const std::string path = GetConfigFilePath();
    if (platform::GetPathKind(path) == platform::PathKind::Missing)
        return false;

    // Only a regular file opens (a folder or a named pipe in its place is
    // refused by the open, with its own line).
    cFileStream stream(path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ_BIT);
    if (!stream.IsOpen()) {
        LOG_WARNING("Could not read the configuration file %s: defaults kept", path.c_str());
        return false;
    }
    const uint32_t size = stream.GetSize();
    // Checked before the contents are brought into memory.
    if (size > kMaxFileSize) {
        LOG_WARNING("The configuration file %s is too large (%u bytes): defaults kept", path.c_str(), unsigned(size));
        return false;
    }
    cMemoryStream bytes(stream);
    cXmlDocument document;
    std::string text;
    if (bytes.GetSize() > 0)
        text.assign(reinterpret_cast<const char*>(bytes.GetBuffer()), bytes.GetSize());
    // Both checks finish before any item is applied, so a rejected file changes no setting
    // halfway. An empty file fails the first one, as it holds no element.
    if (!ElementsAreClosed(text) || !document.Parse(bytes)) {
        LOG_WARNING("The configuration file %s is not valid XML or is cut short: defaults kept", path.c_str());
        return false;
    }
    const cXmlNode* config = document.root.FindChild("config");
    if (!config) {
        // A flat <config><item .../></config> is the likely slip: say where
        // the items go.
        if (document.root.FindChild("item"))
            LOG_WARNING("The configuration file %s has its items directly in <%s>; they are read only inside "
                        "<%s><config>...</config></%s>: defaults kept",
                        path.c_str(), document.root.name.c_str(), document.root.name.c_str(),
                        document.root.name.c_str());
        else
            LOG_WARNING("The configuration file %s holds no <config> element inside <%s>: defaults kept",
                        path.c_str(), document.root.name.c_str());
        return false;
    }
    for (const cXmlNode* item = config->GetFirstChild(); item; item = item->GetNext()) {
        const cXmlNode* id = item->FindAttribute("id");
        const cXmlNode* value = item->FindAttribute("value");
        // Only the faulty item is dropped; the others still apply.
        if (!id || !value) {
            LOG_WARNING("The configuration file %s has an element \"%s\" without \"id\" or \"value\": skipped",
                        path.c_str(), item->name.c_str());
            continue;
        }
        // If an id occurs twice, the later item wins, while the key is still flagged once.
        SetValueLocked(id->value, value->value);
        // What the player wrote stays in the file, whether or not this run
        // binds it.
        FlagSavedLocked(id->value);
    }
    return true;
}

std::string cConfigManager::SaveToText()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    cXmlDocument document("config");
    // The items sit in a second <config> inside the outer element, because Load looks for them one
    // level below the root.
    cXmlNode* config = document.root.CreateChild("config");
    for (const std::string& key : m_savedKeys) {
        cXmlNode* item = config->CreateChild("item");
        item->AddAttribute("id")->value = key;
        item->AddAttribute("value")->value = GetValueLocked(key);
    }
    return document.SaveToText();
}

// Path and text are collected under one lock, so they belong to the same state. The lock is
// released before Save writes to disk, so other threads need not wait for the write.
bool cConfigManager::PrepareSave(std::string& path, std::string& text)
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (GetValueLocked("engine_directory").empty()) {
            LOG_WARNING("%s", "No folder for the configuration file: not saved");
            return false;
        }
        path = GetConfigFilePath();
        text = SaveToText();
    }
    // The same limit as in Load: a larger file would be refused at the next start, after having
    // replaced a readable one.
    if (text.size() > kMaxFileSize) {
        LOG_ERROR("The configuration is too large to save (%zu bytes)", text.size());
        return false;
    }
    return true;
}

bool cConfigManager::Save()
{
    std::string path;
    std::string text;
    if (!PrepareSave(path, text))
        return false;
    return SaveFileAtomically(path, text.data(), static_cast<uint32_t>(text.size()));
}

// Empty until Load has found a user directory; later changes to "engine_directory" do not affect
// it.
std::string cConfigManager::GetUserFolder()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_userFolder;
}

// With "engine_directory" at "/u/g" and "short_name" at "abc" this gives "/u/g/abc.xml". Before
// Load the directory is still the executable's folder.
std::string cConfigManager::GetConfigFilePath()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return JoinPath(GetValueLocked("engine_directory"), GetValueLocked("short_name") + ".xml");
}

// Creates the manager if it does not exist yet. The answer changes once Load has moved
// "log_directory" from the platform's user data folder to the game's own folder.
std::string GetLogDirectory()
{
    return cConfigManager::GetInstance()->GetValue("log_directory");
}
