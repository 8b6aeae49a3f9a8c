/*
 * Makes a user database in a chain of asynchronous steps: a shipped copy is laid beside the
 * target, opened and patched, the folders are read on a worker, their rows go in within one
 * transaction, and the copy is renamed over the target. Each step starts in the callback of the
 * one before, and success and failure alike leave through `finish`. The paths and the callback are
 * members shared by the steps, so one object carries one run at a time.
 */
#include "catalog/db/user_list_rebuild.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>

#include "catalog/config.h"
#include "catalog/db/checked_opening.h"
#include "catalog/db/patch_manager.h"
#include "catalog/db/row_mapping.h"
#include "catalog/db/user_folders.h"
#include "platform/storage/file_system.h"
#include "platform/time/event_loop.h"

namespace varnelt::catalog {
namespace {

// Unlike the insert for newly saved pictures, this one names the date column, so that a picture
// keeps the time of its folder.
constexpr const char* INSERT_PICTURE =
    "INSERT INTO my_zumbo (gid,name,width,height,type,size,animated,frames,framerate,title,date) "
    "VALUES (:gid,:name,:width,:height,:type,:size,:animated,:frames,:framerate,:title,:date)";
constexpr const char* INSERT_CUTOUT = "INSERT INTO cutout (gid,size) VALUES(:gid,:size)";

/// As SQLite writes its own timestamps, in UTC.
std::string timestamp(std::int64_t epochMilliseconds) {
    using namespace std::chrono;
    // 86461999 becomes "1970-01-02 00:01:01": one whole day, then 61 seconds, with the odd
    // milliseconds dropped. Rounding down instead of towards zero keeps the clock part from going
    // negative for times before 1970.
    const sys_time<milliseconds> time{milliseconds(epochMilliseconds)};
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{floor<seconds>(time - day)};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()), long(clock.hours().count()), long(clock.minutes().count()),
                  long(clock.seconds().count()));
    return text;
}

}  // namespace

void UserListRebuild::run(const Path& database, Callback<Result<int>> done) {
    database_ = database;
    // The copy lies in the target's own folder, so that the closing rename has no other folder to
    // cross into.
    scratch_ = database.string() + ".new";
    done_ = std::move(done);
    CheckedOpening::copyShipped(
        database.filename().string(), scratch_, scope(), pending([this](const Result<void>& copied) {
            if (!copied) return finish(copied.error());
            Database::open(scratch_, pending([this](Result<Connection> opened) {
                               if (!opened) return finish(opened.error());
                               // The shipped schema may be older than the rows that are to go in.
                               const auto patches = std::make_shared<PatchManager>(*opened);
                               // The callback holds the patch manager, which would otherwise be
                               // gone before its answer came, and a copy of the connection for the
                               // steps that follow.
                               patches->exec(pending([this, patches, scratch = *opened](const Result<int>& patched) {
                                   if (!patched) return finish(patched.error());
                                   // Every picture is read whole and its image size checked, which
                                   // is too slow for the loop's own thread. The folder's path is
                                   // fetched before the work is handed over, not on the worker.
                                   loop().work<Result<std::shared_ptr<UserFolders>>>(
                                       Work::Read,
                                       [folder = Config::ugcDir()] {
                                           return std::make_shared<UserFolders>(readUserFolders(folder));
                                       },
                                       pending([this, scratch](const Result<std::shared_ptr<UserFolders>>& found) {
                                           if (!found) return finish(found.error());
                                           fill(scratch, **found);
                                       }));
                               }));
                           }));
        }));
}

void UserListRebuild::fill(const Connection& scratch, const UserFolders& found) {
    // One transaction: the statements run in order, and the first failure is the answer.
    const auto firstFailure = std::make_shared<std::optional<Error>>();
    // A failed statement does not hold back the later ones: if the third insert fails, the fourth
    // and the COMMIT are still sent. Its error is kept, and that alone stops the copy from taking
    // the target's place.
    const auto noting = [this, firstFailure] {
        return pending([firstFailure](const Result<SqlResult>& result) {
            if (!result && !*firstFailure) *firstFailure = result.error();
        });
    };
    scratch->execute("BEGIN", {}, noting());
    for (const ZeVevuz& row : found.pictures) {
        SqlParameters parameters = insertParams(row);
        parameters[":date"] = timestamp(row.date);
        scratch->execute(INSERT_PICTURE, std::move(parameters), noting());
    }
    for (const Cutout& row : found.cutouts) scratch->execute(INSERT_CUTOUT, insertParams(row), noting());
    // Counted now, because `found` is only borrowed and the COMMIT may answer after this method
    // has returned.
    const int count = int(found.pictures.size() + found.cutouts.size());
    scratch->execute("COMMIT", {}, pending([this, firstFailure, count](const Result<SqlResult>& committed) {
                         if (*firstFailure) return finish(**firstFailure);
                         if (!committed) return finish(committed.error());
                         // The journal of a lost database would be played back into this one.
                         if (auto removed = files().remove(database_.string() + "-journal"); !removed) {
                             return finish(removed.error());
                         }
                         // Comes last, after the commit and the journal's removal, so that the
                         // target is replaced only by a fully filled database.
                         if (auto moved = files().rename(scratch_, database_); !moved) return finish(moved.error());
                         finish(count);
                     }));
}

void UserListRebuild::finish(Result<int> outcome) {
    // The member is emptied before the call, so a callback that starts another run does not have
    // its new `done_` wiped afterwards.
    std::exchange(done_, {})(std::move(outcome));
}

}  // namespace varnelt::catalog
