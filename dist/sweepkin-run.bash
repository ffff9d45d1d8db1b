# bash completion for sweepkin-run: its options, and the values of those that take one.

_sweepkin_run() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}

    # --option=value: '=' breaks words (bash's default), so it is a word of its own
    # between the option and the value.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi

    local IFS=$'\n'
    case $prev in
        --drive)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -d -- "$cur"))
            return
            ;;
        --mount-table | --apply | --metrics)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -- "$cur"))
            return
            ;;
        --restore)
            # A report, or "last": the newest one the runs to the trash kept.
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -- "$cur") $(compgen -W last -- "$cur"))
            return
            ;;
        --trash-days | --cache-days)
            # A number of days: nothing to offer.
            COMPREPLY=()
            return
            ;;
        --json)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -- "$cur"))
            [[ -z $cur || $cur == - ]] && COMPREPLY+=(-)
            return
            ;;
        --keep)
            # A pattern of full paths: offer folders to start it from.
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -d -- "$cur"))
            return
            ;;
        --level)
            COMPREPLY=($(compgen -W $'0\n1\n2\n3' -- "$cur"))
            return
            ;;
        --report)
            COMPREPLY=($(compgen -W $'disabled\ncreate\nview' -- "$cur"))
            return
            ;;
        --schedule)
            COMPREPLY=($(compgen -W $'daily\nweekly\nmonthly\noff' -- "$cur"))
            return
            ;;
        --kinds)
            # A comma list: complete the kind after the last comma, leaving out those
            # already listed.
            local done= kind kinds=
            [[ $cur == *,* ]] && done=${cur%,*},
            for kind in temporary unneeded installation; do
                [[ ,$done == *,$kind,* ]] || kinds+=$kind$'\n'
            done
            COMPREPLY=($(compgen -P "$done" -W "$kinds" -- "${cur##*,}"))
            compopt -o nospace 2>/dev/null
            return
            ;;
    esac

    if [[ $cur == -* || -z $cur ]]; then
        COMPREPLY=($(compgen -W $'--drive\n--kinds\n--level\n--preview\n--default\n--no-default\n--report\n--server\n--quiet\n--list-drives\n--json\n--metrics\n--apply\n--to-trash\n--trash-days\n--cache-days\n--keep\n--restore\n--restore-parents\n--mount-table\n--schedule\n--help\n--version' -- "$cur"))
    fi
}
complete -F _sweepkin_run sweepkin-run
