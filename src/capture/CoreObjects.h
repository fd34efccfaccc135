#pragma once

#include <QString>

#include <cstddef>
#include <stdexcept>

// Counted objects for the capture canvas's few calls that take an object rather than a value (the
// movie file's path): an object lives while it has references, each holder takes one of its own.
namespace ambrel::capture {

// An object with a reference count; made with one reference that its maker owns.
class CountedObject {
public:
    virtual ~CountedObject();
    CountedObject(const CountedObject&) = delete;
    CountedObject& operator=(const CountedObject&) = delete;

    virtual int typeId() const = 0;
    virtual QString typeName() const = 0;
    virtual QString description() const = 0;
    virtual bool equals(const CountedObject& other) const = 0;
    virtual std::size_t hash() const = 0;

    int retainCount() const { return count_; }
    CountedObject* retain();
    // Gives one reference up; the object goes with its last one.
    void release();

protected:
    CountedObject() = default;

private:
    int count_ = 1;
};

// A text as a counted object.
class TextObject final : public CountedObject {
public:
    static constexpr int kTypeId = 1;
    // A new text object with one reference, owned by the caller.
    static TextObject* create(const QString& text) { return new TextObject(text); }
    int typeId() const override { return kTypeId; }
    QString typeName() const override { return QStringLiteral("String"); }
    QString description() const override { return text_; }
    bool equals(const CountedObject& other) const override;
    std::size_t hash() const override;
    const QString& text() const { return text_; }

private:
    explicit TextObject(QString text) : text_(std::move(text)) {}
    QString text_;
};

// An object that a call should have yielded and did not: the class and member that asked, and
// the call that yielded nothing.
class CFTypeRefException : public std::runtime_error {
public:
    CFTypeRefException(QString className, QString methodName, QString functionName);
    const QString& ClassName() const { return class_; }
    const QString& MethodName() const { return method_; }
    const QString& FunctionName() const { return function_; }
    // One line to the system log: "Class.Method: Function failed."
    void Log() const;

private:
    QString class_, method_, function_;
};

namespace CoreFoundation {
// Gives a reference up; nothing for none.
void Release(CountedObject* reference);
// Throws CFTypeRefException with the names when there is no object.
void CheckCFTypeRef(const CountedObject* reference, const QString& className, const QString& methodName,
                    const QString& functionName);
}  // namespace CoreFoundation

class CFString;

// Holds one reference of an object from its construction to its end.
class CFType {
public:
    // Takes a reference of its own; the caller keeps its own. No object: CFTypeRefException.
    explicit CFType(CountedObject* reference);
    virtual ~CFType();
    CFType(const CFType& other);
    CFType& operator=(const CFType&) = delete;

    bool Equals(const CFType& other) const;
    int TypeID() const;
    CFString Description() const;
    CFString TypeDescription() const;
    int RefCount() const;
    std::size_t Hash() const;
    // The object, borrowed: valid while this holder lives.
    CountedObject* reference() const { return Ref; }
    // Writes the description to the debug log.
    void Show() const;

private:
    CountedObject* Ref = nullptr;
};

class CFString : public CFType {
public:
    explicit CFString(const QString& text);
    // Over an existing text object (a further reference of it).
    static CFString fromReference(CountedObject* reference);
    QString text() const;

private:
    explicit CFString(CountedObject* reference) : CFType(reference) {}
};

}  // namespace ambrel::capture
