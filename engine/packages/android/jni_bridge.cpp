// ANDROID ONLY: the JNI side of the Android bridge. Compiled to nothing elsewhere; it is not
// built or tested on our desktop machines, so treat it as a starting point for the phone build.
#if defined(__ANDROID__)

#include <SDL.h>
#include <jni.h>

#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/packages/android/android_bridge.h"

namespace mw {
namespace {

// Asked for at each use rather than stored, because a JNIEnv is valid only on the thread it
// belongs to.
JNIEnv* env() { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); }

// Most JNI calls are not allowed while a Java exception is pending, so it has to be cleared before
// the bridge goes on. Returns true when there was one.
bool clearException(JNIEnv* e, const std::string& what) {
  if (!e->ExceptionCheck()) return false;
  e->ExceptionClear();
  log("Android bridge: " + what + " failed with a Java exception");
  return true;
}

// Plug-in classes are not visible to FindClass from a native thread: ask the activity's loader.
jclass loadClass(JNIEnv* e, const std::string& dotted) {
  jobject activity = static_cast<jobject>(SDL_AndroidGetActivity());
  jclass activityClass = e->GetObjectClass(activity);
  jmethodID getLoader = e->GetMethodID(activityClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  jobject loader = e->CallObjectMethod(activity, getLoader);
  jclass loaderClass = e->FindClass("java/lang/ClassLoader");
  jmethodID loadClassId = e->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  jstring name = e->NewStringUTF(dotted.c_str());
  // ClassLoader.loadClass takes the dotted name as it is, while FindClass above needs slashes.
  auto cls = static_cast<jclass>(e->CallObjectMethod(loader, loadClassId, name));
  e->DeleteLocalRef(name);
  e->DeleteLocalRef(loaderClass);
  e->DeleteLocalRef(loader);
  e->DeleteLocalRef(activityClass);
  e->DeleteLocalRef(activity);
  // Checked after the clean-up because DeleteLocalRef is one of the few JNI calls allowed with an
  // exception pending.
  if (clearException(e, "loading " + dotted)) return nullptr;
  return cls;
}

// JNI signatures write org.example.Plugin as org/example/Plugin.
std::string slashed(std::string s) {
  for (char& c : s)
    if (c == '.') c = '/';
  return s;
}

// Two string arguments and a return type of "V" give "(Ljava/lang/String;Ljava/lang/String;)V".
std::string signature(std::size_t stringArgs, const std::string& ret) {
  std::string s = "(";
  for (std::size_t i = 0; i < stringArgs; ++i) s += "Ljava/lang/String;";
  return s + ")" + ret;
}

std::vector<jvalue> toJava(JNIEnv* e, const std::vector<std::string>& args) {
  std::vector<jvalue> v(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) v[i].l = e->NewStringUTF(args[i].c_str());
  return v;
}

// Native code that does not return to Java keeps its local references, and their table is limited,
// so they are released by hand.
void freeJava(JNIEnv* e, std::vector<jvalue>& v) {
  for (auto& x : v) e->DeleteLocalRef(x.l);
}

class JniAndroidBridge : public AndroidBridge {
 public:
  // Global references keep their Java objects alive until deleted, so the bridge gives back each
  // one it still holds.
  ~JniAndroidBridge() override {
    JNIEnv* e = env();
    for (auto& [h, obj] : objects_) e->DeleteGlobalRef(obj);
  }

  AndroidObject callStatic(std::string_view className, std::string_view method,
                           const std::vector<std::string>& args) override {
    JNIEnv* e = env();
    std::string cls(className), m(method);
    jclass c = loadClass(e, cls);
    if (!c) return {};
    auto jargs = toJava(e, args);
    AndroidObject result;
    // A static that hands back the plug-in object ("instance") returns its own class; other
    // statics may return Object or nothing.
    for (const std::string& ret : {"L" + slashed(cls) + ";", std::string("Ljava/lang/Object;"), std::string("V")}) {
      // The lookup matches the return type exactly, hence one attempt per shape. The loop stops at
      // the first match, so the method runs at most once.
      jmethodID id = e->GetStaticMethodID(c, m.c_str(), signature(args.size(), ret).c_str());
      if (!id) {
        e->ExceptionClear();  // NoSuchMethodError: try the next shape
        continue;
      }
      if (ret == "V") {
        e->CallStaticVoidMethodA(c, id, jargs.data());
      } else if (jobject o = e->CallStaticObjectMethodA(c, id, jargs.data())) {
        // Handles count up from 1, since 0 marks an empty AndroidObject.
        result = {cls, nextHandle_++};
        // The local reference cannot be kept for later calls; the global one lets call() find the
        // object by its handle.
        objects_[result.handle] = e->NewGlobalRef(o);
        e->DeleteLocalRef(o);
      }
      // A static that threw gave no object, so the result stays empty and the caller sees false.
      clearException(e, cls + "." + m);
      break;
    }
    freeJava(e, jargs);
    e->DeleteLocalRef(c);
    return result;
  }

  void call(const AndroidObject& object, std::string_view method, const std::vector<std::string>& args) override {
    // An empty object has handle 0, which is never stored, so it ends in the branch below.
    auto it = objects_.find(object.handle);
    if (it == objects_.end()) {
      log("Android bridge: " + std::string(method) + " called on no object");
      return;
    }
    JNIEnv* e = env();
    jclass c = e->GetObjectClass(it->second);
    // Only methods that return void are found here, because the return type is part of the
    // signature.
    jmethodID id = e->GetMethodID(c, std::string(method).c_str(), signature(args.size(), "V").c_str());
    if (!id) {
      e->ExceptionClear();
      log("Android bridge: " + object.className + " has no method " + std::string(method));
    } else {
      auto jargs = toJava(e, args);
      e->CallVoidMethodA(it->second, id, jargs.data());
      clearException(e, object.className + "#" + std::string(method));
      freeJava(e, jargs);
    }
    e->DeleteLocalRef(c);
  }

  bool reachesAndroid() const override { return true; }

 private:
  std::map<long long, jobject> objects_;
  long long nextHandle_ = 1;
};

}  // namespace

std::unique_ptr<AndroidBridge> makeJniAndroidBridge() { return std::make_unique<JniAndroidBridge>(); }

}  // namespace mw

#endif  // __ANDROID__
