// Accepted: shortest paths over the residues modulo the cheapest price. With W = |Z| the task is
// to spend as much of S as possible on whole items at X, Y and W (an item at Z < 0 is a count of
// -1 at Z), in any order of the prices: a <= b <= c. For each residue r modulo a, dist[r] is the
// least sum of items at b and c that is r modulo a; every sum dist[r] <= S is then topped up
// with items at a, leaving (S - dist[r]) mod a. Each price adds its edges round the cycles it
// makes among the residues, each cycle walked once from its least entry. When a is too large
// for a table, few sums of items at b and c fit into S, and a Dijkstra over the residues reached
// keeps only those.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <queue>
#include <utility>
#include <vector>

struct Answer {
    long long n[3];
    long long r;
};

static long long gcd(long long u, long long v) {
    while (v != 0) {
        long long t = u % v;
        u = v;
        v = t;
    }
    return u;
}

static const long long INF = 4000000000000000000LL;
static const long long TABLE = 1 << 22;

// The least sums of items at b and c for every residue modulo a, and the count of c in each.
static void table(long long a, long long b, long long c, std::vector<long long>& dist,
                  std::vector<long long>& count) {
    dist.assign(a, INF);
    count.assign(a, 0);
    dist[0] = 0;
    const long long prices[2] = {b, c};
    for (int e = 0; e < 2; ++e) {
        const long long w = prices[e], step = w % a;
        const long long g = gcd(a, step);
        const long long length = a / g;
        for (long long s = 0; s < g; ++s) {
            long long start = s;
            for (long long t = 0, r = s; t < length; ++t) {
                if (dist[r] < dist[start])
                    start = r;
                r += step;
                if (r >= a)
                    r -= a;
            }
            if (dist[start] == INF)
                continue;
            for (long long t = 0, r = start; t < length; ++t) {
                long long next = r + step;
                if (next >= a)
                    next -= a;
                if (dist[r] + w < dist[next]) {
                    dist[next] = dist[r] + w;
                    count[next] = count[r] + e;
                }
                r = next;
            }
        }
    }
}

static Answer solve(long long S, long long X, long long Y, long long Z) {
    Answer answer = {{0, 0, 0}, S};
    if (S < 0)
        return answer;
    long long p[3] = {X, Y, std::llabs(Z)};
    int o[3] = {0, 1, 2};
    std::sort(o, o + 3, [&](int u, int v) { return p[u] < p[v]; });
    const long long a = p[o[0]], b = p[o[1]], c = p[o[2]];
    long long best = S % a, bsum = 0, bk = 0;
    if (a <= TABLE) {
        std::vector<long long> dist, count;
        table(a, b, c, dist, count);
        for (long long r = 0; r < a; ++r) {
            if (dist[r] <= S && (S - dist[r]) % a < best) {
                best = (S - dist[r]) % a;
                bsum = dist[r];
                bk = count[r];
            }
        }
    } else {
        // Sums of items at b and c up to S, by residue: (sum, count at c).
        std::map<long long, std::pair<long long, long long>> reached;
        typedef std::pair<long long, long long> Entry; // (sum, residue)
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
        reached[0] = std::make_pair(0LL, 0LL);
        queue.push(Entry(0, 0));
        while (!queue.empty()) {
            const Entry top = queue.top();
            queue.pop();
            const std::pair<long long, long long> here = reached[top.second];
            if (top.first != here.first)
                continue;
            if ((S - here.first) % a < best) {
                best = (S - here.first) % a;
                bsum = here.first;
                bk = here.second;
            }
            const long long prices[2] = {b, c};
            for (int e = 0; e < 2; ++e) {
                const long long sum = here.first + prices[e];
                if (sum > S)
                    continue;
                const long long r = sum % a;
                std::map<long long, std::pair<long long, long long>>::iterator it = reached.find(r);
                if (it == reached.end() || sum < it->second.first) {
                    reached[r] = std::make_pair(sum, here.second + e);
                    queue.push(Entry(sum, r));
                }
            }
        }
    }
    answer.n[o[2]] = bk;
    answer.n[o[1]] = (bsum - bk * c) / b;
    answer.n[o[0]] = (S - bsum) / a;
    answer.r = best;
    if (Z < 0)
        answer.n[2] = -answer.n[2];
    return answer;
}

int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    const Answer answer = solve(S, X, Y, Z);
    std::printf("%lld %lld %lld %lld\n", answer.n[0], answer.n[1], answer.n[2], answer.r);
    return 0;
}
