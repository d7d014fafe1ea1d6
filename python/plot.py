# plot.py: equalg.plot, a certified Solution drawn in the complex plane. Compiled into the
# module as text and run in its namespace at import; matplotlib is imported only by a call.


def plot(solution, ax=None):
    """Draw the printed roots and their certified discs in the complex plane; returns the
    matplotlib Figure.

    solution: a Solution from solve(..., certify=True), or what certify() returns
    ax: the matplotlib Axes to draw on; None: a new figure (matplotlib.pyplot)

    Each printed root is a dot coloured by the digits its bound makes sure (-log10 of
    scaled_errors, 0 to 16). Each cluster has one disc, the certified enclosure of its true
    roots, drawn to scale (most are far smaller than a dot); a cluster of several roots is
    ringed and labelled with its number of roots. matplotlib (Debian's python3-matplotlib)
    is imported here, not when equalg is. ValueError for a Solution that was not certified.
    """
    if solution.errors is None:
        raise ValueError("equalg.plot: the solution is not certified (solve(..., certify=True))")
    import numpy as np
    from matplotlib.lines import Line2D
    from matplotlib.patches import Circle

    if ax is None:
        import matplotlib.pyplot as plt

        _, ax = plt.subplots(figsize=(7, 6.5), layout="constrained")
    figure = ax.figure
    roots = solution.roots
    with np.errstate(divide="ignore"):
        digits = np.clip(-np.log10(solution.scaled_errors), 0, 16)

    firsts = np.unique(solution.cluster_indices, return_index=True)[1]
    for k in firsts:
        centre = solution.true_roots[k]
        ax.add_patch(Circle((centre.real, centre.imag), solution.radii[k], facecolor="tab:blue",
                            edgecolor="tab:blue", alpha=0.3, zorder=1))
    several = [k for k in firsts if solution.clusters[k] > 1]
    if several:
        centres = solution.true_roots[several]
        ax.scatter(centres.real, centres.imag, s=400, facecolors="none", edgecolors="tab:red",
                   linewidths=1.5, zorder=2)
        middle = (roots.real.min() + roots.real.max()) / 2
        for k in several:
            centre = solution.true_roots[k]
            inward = centre.real <= middle  # the label on the side of the other roots
            ax.annotate(f"{solution.clusters[k]} roots", (centre.real, centre.imag),
                        xytext=(12 if inward else -12, 12), textcoords="offset points",
                        ha="left" if inward else "right", color="tab:red")

    dots = ax.scatter(roots.real, roots.imag, c=digits, cmap="viridis", vmin=0, vmax=16, s=25,
                      zorder=3)
    figure.colorbar(dots, ax=ax, label="certified digits: -log10(error / max(1, |x|))")
    ax.legend(handles=[
        Line2D([], [], marker="o", linestyle="none", color="tab:green", label="printed root"),
        Circle((0, 0), 1, facecolor="tab:blue", alpha=0.3, label="certified disc (to scale)"),
        Line2D([], [], marker="o", linestyle="none", markersize=14, markerfacecolor="none",
               markeredgecolor="tab:red", label="cluster of several roots"),
    ], loc="upper center", bbox_to_anchor=(0.5, -0.1), ncol=3, fontsize="small", frameon=False)
    ax.set_xlabel("Re x")
    ax.set_ylabel("Im x")
    ax.margins(0.1)
    ax.set_aspect("equal", adjustable="datalim")
    ax.grid(True, alpha=0.3)
    ax.set_title(f"{len(roots)} roots, {len(firsts)} discs; "
                 f"largest certified error {np.max(solution.errors):.2g}")
    return figure
