#pragma once
// The program's settings: named text values, kept in a small XML file in the
// user's data folder.
//
// Services either read a value by name when they need it, or bind their own
// variables to names, so that the file's values reach the variables and the
// variables' current values reach the file. Only the saved keys are written
// back: the keys the services bind, and every key read from the file (with
// its current value, which the program may have changed).
//
// File: <user data>/<"company name">/<"short_name">/<"short_name">.xml
//   <config>
//   	<config>
//   		<item id="video.x" value="0"/>
//   		...
//   	</config>
//   </config>
//
// One lock guards the values: loader threads read settings while the main
// thread changes them. Bound getters and setters run under it, so they must
// not wait for another thread that uses the store.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Singletone.h"
#include "engine/core/cProperty.h"

class cConfigManager : public Singletone<cConfigManager> {
public:
    // Sets the defaults (none of them is a saved key).
    cConfigManager();
    ~cConfigManager() override;

    // The key's slot (created when missing) takes the text; a bound slot
    // passes it on to its variable.
    void SetValue(const std::string& key, const std::string& value);
    // When save is true, flags the key as saved first; then as SetValue.
    void SetValueSaved(const std::string& key, bool save, const std::string& value);
    // The key's current text (a bound variable's current value); empty for a
    // key that was never set.
    std::string GetValue(const std::string& key);
    // Whether the key has a slot.
    bool HasValue(const std::string& key);

    // Appends the key to the saved keys unless it is there already.
    void FlagSaved(const std::string& key);
    // The saved keys in the order they were first flagged.
    std::vector<std::string> GetSavedKeys();

    // Binds a service's variable (or getter and setter) to a key: a text the
    // key already holds moves into the variable. Each flags the key as saved
    // first. The variable must outlive the store, or be unbound by binding
    // something else to the key.
    void BindIntVariable(const std::string& key, int* variable);
    void BindBoolVariable(const std::string& key, bool* variable);
    void BindFloatVariable(const std::string& key, float* variable);
    void BindFloatProperty(const std::string& key, const cSharedPtr<cDelegate<float*>>& getter,
                           const cSharedPtr<cDelegate<float*>>& setter);
    void BindValueObject(const std::string& key, const cSharedPtr<PropertyValue>& value);
    // Ends a binding: the key keeps its current text as a plain value (and
    // stays saved). Services whose variables die before the store call it
    // from their destructors, so that a later read or save never reaches a
    // destroyed variable.
    void Unbind(const std::string& key);

    // Builds the per-user folder from "user_directory", "company name" and
    // "short_name", creates it, points "engine_directory" and "log_directory"
    // at it and reads the configuration file when there is one. Returns true
    // when a file was read. A file that cannot be read or parsed keeps the
    // defaults and logs a warning; a missing file is the first run and is not
    // reported.
    bool Load();
    // Writes the saved keys to <"engine_directory">/<"short_name">.xml through
    // a temporary file renamed over the old one. Returns false (and logs) when
    // the file could not be written; the old file then stays as it was.
    bool Save();
    // What Save would write, and where: false (logged as Save logs) when
    // there is nothing to write. For a writer that puts the file in place
    // on a thread of its own.
    bool PrepareSave(std::string& path, std::string& text);

    // The folder Load computed (empty before Load).
    std::string GetUserFolder();
    // Where Load reads and Save writes the file, from the current values.
    std::string GetConfigFilePath();
    // The bytes Save writes.
    std::string SaveToText();

    // Files larger than this are not configuration files of ours.
    static constexpr uint32_t kMaxFileSize = 1u << 20;

private:
    void SetValueLocked(const std::string& key, const std::string& value);
    std::string GetValueLocked(const std::string& key);
    void FlagSavedLocked(const std::string& key);
    void Bind(const std::string& key, const cSharedPtr<PropertyValue>& value);

    std::recursive_mutex m_lock;
    PropertyMap m_values;
    std::vector<std::string> m_savedKeys;
    std::string m_userFolder;
};

// The configuration value "log_directory": where the log and crash reports go.
std::string GetLogDirectory();
